#pragma once

// A one-line spawner: a plain copy of a template object under a parent.

#include <concepts>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace Zarn::ZCore::Patterns {

class IProtoSpawner {
 public:
  virtual ~IProtoSpawner() = default;
  virtual engine::SceneObject& Spawn(const engine::SceneObject& prototype,
                                     engine::Transform* parent) = 0;
};

// The engine's plain copy (Instantiate) under the parent.
class RuntimeSpawner final : public IProtoSpawner {
 public:
  engine::SceneObject& Spawn(const engine::SceneObject& prototype,
                             engine::Transform* parent) override;
};

class ProtoSpawnerExtensions {
 public:
  // Spawns the object of `origin` and returns the copy's T (null when its root has none).
  template <class T>
  requires std::derived_from<T, engine::Component>
  static T* Spawn(IProtoSpawner& spawner, const T& origin, engine::Transform* parent) {
    return spawner.Spawn(origin.sceneObject(), parent).template GetComponent<T>();
  }
};

}  // namespace Zarn::ZCore::Patterns
