/*
 * Builds a scene and copies pointers to its root objects into a vector, which later root changes
 * don't alter and which owns nothing.
 */
#include "engine/core/scene.h"

#include "engine/core/scene_object.h"

namespace engine {

Scene::Scene(std::string name, int handle, bool persistent)
    : _name(std::move(name)), _handle(handle), _persistent(persistent) {}

Scene::~Scene() = default;

std::vector<SceneObject*> Scene::GetRootObjects() const {
  std::vector<SceneObject*> roots;
  roots.reserve(_roots.size());
  _roots.ForEach([&roots](SceneObject& root) {
    roots.push_back(&root);
    return true;
  });
  return roots;
}

}  // namespace engine
