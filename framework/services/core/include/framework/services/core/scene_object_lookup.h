#pragma once

#include <string_view>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

// Finding components across the loaded scenes, in the engine's search order.
namespace Zarn::Core::SceneObjectLookup {

// The T of the first active object carrying `tag` that has one; nullptr when none has.
template <class T>
T* ByTag(std::string_view tag) {
  for (engine::SceneObject* object : engine::World::FindAllByTag(tag)) {
    if (T* found = object->GetComponent<T>()) {
      return found;
    }
  }
  return nullptr;
}

// Every T on the loaded active objects; empty when there is none.
template <class T>
std::vector<T*> ByType() {
  return engine::World::FindAll<T>(false);
}

// The first T (any type, an interface included) on a root of `scene` or its active descendants,
// root by root, each searched depth-first from the root itself; nullptr when there is none.
template <class T>
T* FindComponent(const engine::Scene& scene) {
  for (engine::SceneObject* root : scene.GetRootObjects()) {
    if (T* found = root->GetComponentInChildren<T>(false)) {
      return found;
    }
  }
  return nullptr;
}

// Appends every T found that way to `result`, root by root; `result` is not cleared.
template <class T>
void FindComponents(const engine::Scene& scene, std::vector<T*>& result) {
  for (engine::SceneObject* root : scene.GetRootObjects()) {
    const std::vector<T*> found = root->GetComponentsInChildren<T>(false);
    result.insert(result.end(), found.begin(), found.end());
  }
}

}  // namespace Zarn::Core::SceneObjectLookup
