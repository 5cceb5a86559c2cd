#pragma once

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace Zarn::Core {

namespace SceneObjectExtension {

// The object's T when it has one, otherwise a newly added T. A T already marked for destruction
// still counts until the engine has destroyed it.
template <class T>
T& GetOrAddComponent(engine::SceneObject& sceneObject) {
  if (T* existing = sceneObject.GetComponent<T>()) {
    return *existing;
  }
  return sceneObject.AddComponent<T>();
}

}  // namespace SceneObjectExtension

namespace ComponentExtension {

// The same, on the scene object that carries `component`.
template <class T>
T& GetOrAddComponent(const engine::Component& component) {
  return SceneObjectExtension::GetOrAddComponent<T>(component.sceneObject());
}

}  // namespace ComponentExtension

}  // namespace Zarn::Core
