#include "engine/core/world.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/transform.h"
#include "engine/log/log.h"
#include "lifecycle.h"

namespace engine {

using detail::Lifecycle;
using detail::State;

Scene& World::activeScene() { return *State().active; }

void World::SetActiveScene(Scene& scene) {
  if (!scene.isLoaded() || scene.isPersistent()) {
    throw std::invalid_argument("scene '" + scene.name() + "' cannot be the active scene");
  }
  State().active = &scene;
}

Scene& World::persistentScene() { return *State().persistent; }

std::vector<Scene*> World::scenes() {
  std::vector<Scene*> all;
  for (const auto& scene : State().scenes) all.push_back(scene.get());
  all.push_back(State().persistent.get());
  return all;
}

Scene& World::CreateScene(std::string name) {
  return Lifecycle::NewScene(State(), std::move(name), false);
}

namespace {

// Moves a loaded scene to the unloaded list; its objects must already be gone.
void Retire(Scene& scene) {
  auto& state = State();
  const auto at = std::find_if(state.scenes.begin(), state.scenes.end(),
                               [&](const auto& each) { return each.get() == &scene; });
  state.unloaded.push_back(std::move(*at));
  state.scenes.erase(at);
}

}  // namespace

Scene& World::OpenSingle(std::string name) {
  auto& state = State();
  std::vector<Scene*> unloading;
  for (const auto& scene : state.scenes) unloading.push_back(scene.get());
  for (Scene* scene : unloading) Lifecycle::DestroySceneObjects(*scene);
  Scene& opened = Lifecycle::NewScene(state, std::move(name), false);
  state.active = &opened;
  for (Scene* scene : unloading) {
    Lifecycle::DestroySceneObjects(*scene);  // what the last destroy callbacks made there
    scene->_loaded = false;
    Retire(*scene);
  }
  return opened;
}

void World::UnloadScene(Scene& scene) {
  if (scene.isPersistent()) throw std::invalid_argument("the persistent scene cannot be unloaded");
  if (!scene.isLoaded()) return;
  Lifecycle::DestroySceneObjects(scene);
  scene._loaded = false;
  Retire(scene);
  auto& state = State();
  if (state.active == &scene) {
    state.active = state.scenes.empty() ? &Lifecycle::NewScene(state, "Untitled", false)
                                        : state.scenes.front().get();
  }
}

void World::MarkPersistent(SceneObject& root) {
  if (root.transform().parent() != nullptr) {
    Log::Warning("MarkPersistent: '" + root.name() +
                 "' is not a root object and stays where it is");
    return;
  }
  Scene& from = root.scene();
  if (from.isPersistent()) return;
  std::unique_ptr<SceneObject> owned = Lifecycle::Detach(root);
  persistentScene()._roots.Add(std::move(owned));
  Lifecycle::SetSceneOfSubtree(root, persistentScene());
}

SceneObject* World::FindByTag(std::string_view tag) {
  SceneObject* found = nullptr;
  Lifecycle::VisitWorld(false, [&](SceneObject& object) {
    if (object.HasTag(tag)) found = &object;
    return found == nullptr;
  });
  return found;
}

std::vector<SceneObject*> World::FindAllByTag(std::string_view tag) {
  std::vector<SceneObject*> found;
  Lifecycle::VisitWorld(false, [&](SceneObject& object) {
    if (object.HasTag(tag)) found.push_back(&object);
    return true;
  });
  return found;
}

std::uint64_t World::structureVersion() { return detail::State().structureVersion; }

void World::VisitObjects(bool includeInactive, FunctionRef<bool(SceneObject&)> visit) {
  Lifecycle::VisitWorld(includeInactive, visit);
}

void World::Reset() { Lifecycle::Reset(); }

}  // namespace engine
