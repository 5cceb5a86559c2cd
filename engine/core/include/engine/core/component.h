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
  template <class T>
  T& GetOrAddComponent() const;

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
  bool _enabled = true;
  bool _awoken = false;
  bool _started = false;
  bool _live = false;  // OnEnable delivered and no OnDisable since
  bool _startQueued = false;
  bool _marked = false;
  bool _destroying = false;
};

}  // namespace engine

#include "engine/core/scene_object.h"  // the template members above need SceneObject
