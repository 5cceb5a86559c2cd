#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component_type.h"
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

  SceneObject& sceneObject() const { return *owner_; }
  Transform& transform() const;

  // A component's name is its object's name.
  const std::string& name() const override;
  void SetName(std::string name) override;
  std::string_view typeName() const override {
    return type_ != nullptr ? type_->name() : "Component";
  }
  const ComponentType& componentType() const { return *type_; }

  const std::string& tag() const;
  bool HasTag(std::string_view tag) const;
  bool CompareTag(std::string_view tag) const { return HasTag(tag); }

  // True from Destroy until the engine processes it: no more callbacks reach it.
  bool isMarkedForDestroy() const { return marked_; }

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
  template <class T>
  T& GetOrAddComponent() const;

 protected:
  Component() = default;
  // A copy starts its own life: not attached, not awake, with the original's enabled flag.
  Component(const Component& other);

  bool enabledFlag() const { return enabled_; }
  // Enable and disable run OnEnable/OnDisable when the object is active; routines carry on.
  void SetEnabledFlag(bool enabled);

 private:
  friend class SceneObject;
  friend class detail::Lifecycle;

  SceneObject* owner_ = nullptr;
  const ComponentType* type_ = nullptr;
  std::uint64_t serial_ = 0;          // Awake order; with the execution order it sorts the phases
  StableListTicket phaseTickets_[3];  // PhysicsStep, Update and AfterUpdate lists
  std::uint32_t indexInObject_ = 0;   // place among its object's components
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable delivered and no OnDisable since
  bool startQueued_ = false;
  bool marked_ = false;
  bool destroying_ = false;
};

}  // namespace engine

#include "engine/core/scene_object.h"  // the template members above need SceneObject
