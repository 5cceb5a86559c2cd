#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component_type.h"
#include "engine/core/function_ref.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/stable_list.h"

namespace engine {

class SceneObject;
class Transform;

namespace detail {
class Lifecycle;
}

// A part of a scene object. The object owns its components, in attachment order; the engine
// calls the lifecycle callbacks a component type declares (see component_type.h).
class Component : public Object {
 public:
  ~Component() override;

  // Components are made in their engine's pooled memory, each type beside the others of its
  // size, so walks over them read memory in order. Needs an engine ("no engine exists").
  static void* operator new(std::size_t size);
  static void* operator new(std::size_t size, std::align_val_t alignment);
  static void operator delete(void* block, std::size_t size) noexcept;
  static void operator delete(void* block, std::size_t size, std::align_val_t alignment) noexcept;

  SceneObject& sceneObject() const { return *_owner; }
  Transform& transform() const;

  // A component's name is its object's name.
  const std::string& name() const override;
  void SetName(std::string name) override;
  std::string_view typeName() const override {
    return _type != nullptr ? _type->name() : "Component";
  }
  const ComponentType& componentType() const { return *_type; }

  const std::string& tag() const;
  bool HasTag(std::string_view tag) const;
  bool CompareTag(std::string_view tag) const { return HasTag(tag); }

  // True from Destroy until the engine processes it: no more callbacks reach it.
  bool isMarkedForDestroy() const { return _marked; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  // Adding is the object's business: a caller includes engine/core/scene_object.h (without it
  // this does not compile).
  template <class T, class Owner = SceneObject>
  T& GetOrAddComponent() const {
    Owner& owner = *_owner;
    return owner.template GetOrAddComponent<T>();
  }

  // The components of this component's object, in attachment order.
  std::span<const std::unique_ptr<Component>> siblings() const;
  // Every component of this object and its descendants (depth-first pre-order), or of this object
  // and its ancestors; inactive objects are skipped unless `includeInactive`. `visit` returns
  // false to stop.
  void VisitComponentsInChildren(bool includeInactive, FunctionRef<bool(Component&)> visit) const;
  void VisitComponentsInParents(bool includeInactive, FunctionRef<bool(Component&)> visit) const;

 protected:
  Component() = default;
  // A copy starts its own life: not attached, not awake, with the original's enabled flag.
  Component(const Component& other);

  bool enabledFlag() const { return _enabled; }
  // Enable and disable run OnEnable/OnDisable when the object is active; routines carry on.
  void SetEnabledFlag(bool enabled);

 private:
  friend class SceneObject;
  friend class detail::Lifecycle;

  SceneObject* _owner = nullptr;
  const ComponentType* _type = nullptr;
  std::uint64_t _serial = 0;          // Awake order; with the execution order it sorts the phases
  StableListTicket _phaseTickets[3];  // PhysicsStep, Update and AfterUpdate lists
  std::uint32_t _indexInObject = 0;   // place among its object's components
  bool _enabled = true;
  bool _awoken = false;
  bool _started = false;
  bool _live = false;  // OnEnable delivered and no OnDisable since
  bool _startQueued = false;
  bool _marked = false;
  bool _destroying = false;
};

template <class T>
T* Component::GetComponent() const {
  for (const auto& component : siblings()) {
    if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Component::GetComponents() const {
  std::vector<T*> found;
  for (const auto& component : siblings()) {
    if (auto* typed = dynamic_cast<T*>(component.get())) found.push_back(typed);
  }
  return found;
}

template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  VisitComponentsInChildren(includeInactive, [&found](Component& component) {
    found = dynamic_cast<T*>(&component);
    return found == nullptr;
  });
  return found;
}

template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  VisitComponentsInChildren(includeInactive, [&found](Component& component) {
    if (auto* typed = dynamic_cast<T*>(&component)) found.push_back(typed);
    return true;
  });
  return found;
}

template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  T* found = nullptr;
  VisitComponentsInParents(includeInactive, [&found](Component& component) {
    found = dynamic_cast<T*>(&component);
    return found == nullptr;
  });
  return found;
}

}  // namespace engine
