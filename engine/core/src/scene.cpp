#include "engine/core/scene.h"

#include "engine/core/scene_object.h"

namespace engine {

Scene::Scene(std::string name, int handle, bool persistent)
    : name_(std::move(name)), handle_(handle), persistent_(persistent) {}

Scene::~Scene() = default;

std::vector<SceneObject*> Scene::GetRootObjects() const {
  std::vector<SceneObject*> roots;
  roots.reserve(roots_.size());
  roots_.ForEach([&roots](SceneObject& root) {
    roots.push_back(&root);
    return true;
  });
  return roots;
}

}  // namespace engine
