/*
 * Manages the set of loaded scenes and moves objects between them, working on the shared engine
 * state through Lifecycle. Ordinary scenes sit in one list, while the persistent scene and the
 * template storage are held apart and so escape unloading. To unload a scene, its objects are
 * destroyed first, then it is marked unloaded and moved to a second list. Whenever the active
 * scene goes away, another takes its place.
 */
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
  const auto& loaded = State().scenes;
  // The persistent scene is not in this list, so it can't become active, and neither can a scene
  // that was retired.
  const bool listed = std::any_of(loaded.begin(), loaded.end(),
                                  [&](const auto& each) { return each.get() == &scene; });
  if (!scene.isLoaded() || !listed) {
    throw std::invalid_argument("scene '" + scene.name() + "' cannot be the active scene");
  }
  State().active = &scene;
}

Scene& World::persistentScene() { return *State().persistent; }

std::vector<Scene*> World::scenes() {
  std::vector<Scene*> all;
  for (const auto& scene : State().scenes) all.push_back(scene.get());
  // The persistent scene is appended last, since the list of ordinary scenes does not contain it.
  all.push_back(State().persistent.get());
  return all;
}

Scene& World::CreateScene(std::string name, std::string path, int buildIndex) {
  Scene& made = Lifecycle::NewScene(State(), std::move(name), false);
  made._path = std::move(path);
  made._buildIndex = buildIndex;
  return made;
}

namespace {

// Moves a loaded scene to the unloaded list; its objects must already be gone.
void Retire(Scene& scene) {
  auto& state = State();
  const auto at = std::find_if(state.scenes.begin(), state.scenes.end(),
                               [&](const auto& each) { return each.get() == &scene; });
  if (at == state.scenes.end()) return;
  // The Scene is kept, not deleted, so references to it still point at an object whose isLoaded is
  // false.
  state.unloaded.push_back(std::move(*at));
  state.scenes.erase(at);
}

}  // namespace

Scene& World::OpenSingle(std::string name, std::string path, int buildIndex) {
  auto& state = State();
  // Pointers are copied because the list itself changes below, when the new scene is made and the
  // old ones retire. A scene added by a destroy callback is not in the copy and stays loaded.
  std::vector<Scene*> unloading;
  for (const auto& scene : state.scenes) unloading.push_back(scene.get());
  for (Scene* scene : unloading) Lifecycle::DestroySceneObjects(*scene);
  Scene& opened = Lifecycle::NewScene(state, std::move(name), false);
  opened._path = std::move(path);
  opened._buildIndex = buildIndex;
  // Switched before the second sweep, so objects that its callbacks create without naming a scene
  // land in the new one.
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
  const auto& loaded = State().scenes;
  // Unloading a scene twice is harmless: the second call returns here.
  if (!scene.isLoaded() || std::none_of(loaded.begin(), loaded.end(),
                                        [&](const auto& each) { return each.get() == &scene; })) {
    return;
  }
  Lifecycle::DestroySceneObjects(scene);
  scene._loaded = false;
  Retire(scene);
  auto& state = State();
  // Retire has already taken the scene off the list, so front() is a different one. With none
  // left, an empty scene is made so that activeScene has something to refer to.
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
  // A root stays a root here, so no parent's activity comes into play and Moved is not called,
  // unlike in MoveToScene.
  std::unique_ptr<SceneObject> owned = Lifecycle::Detach(root);
  persistentScene()._roots.Add(std::move(owned));
  Lifecycle::SetSceneOfSubtree(root, persistentScene());
}

void World::MoveToScene(SceneObject& object, Scene& scene) {
  if (!scene.isLoaded()) throw std::invalid_argument("scene '" + scene.name() + "' is not loaded");
  // Only a root already in that scene is left alone; a child in the same scene is still detached
  // and becomes a root.
  if (object.transform().parent() == nullptr && &object.scene() == &scene) return;
  const bool wasActive = object.activeInHierarchy();
  std::unique_ptr<SceneObject> owned = Lifecycle::Detach(object);
  scene._roots.Add(std::move(owned));
  // Its descendants hold their own scene pointers, so the whole subtree is updated.
  Lifecycle::SetSceneOfSubtree(object, scene);
  Lifecycle::Moved(object, wasActive);
}

Transform& World::templateStorage() {
  auto& state = State();
  // Made on first use. The scene and the root are tested separately, so an existing scene is
  // reused when only the root is needed.
  if (!state.templateRoot) {
    if (!state.templates) state.templates = Lifecycle::NewDetachedScene(state, "Templates");
    SceneObject& root = SceneObject::Create("Templates", *state.templates);
    // With the root inactive, objects stored under it are not active in the hierarchy.
    root.SetActive(false);
    state.templateRoot = &root;
  }
  return state.templateRoot->transform();
}

SceneObject* World::FindByTag(std::string_view tag) {
  SceneObject* found = nullptr;
  Lifecycle::VisitWorld(false, [&](SceneObject& object) {
    if (object.HasTag(tag)) found = &object;
    // Ends the walk at the first match. Inactive objects are not visited, so a tag on one of them
    // is not found.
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

// Goes up when a component is attached or a parent changes, so a caller can compare it with a
// remembered value to see whether cached lookups are outdated.
std::uint64_t World::structureVersion() { return detail::State().structureVersion; }

std::uint64_t World::activationVersion() { return detail::State().activationVersion; }

std::uint64_t World::fieldsVersion() { return detail::State().fieldsVersion; }

void World::NoteFieldsWritten() { ++detail::State().fieldsVersion; }

void World::VisitObjects(bool includeInactive, FunctionRef<bool(SceneObject&)> visit) {
  Lifecycle::VisitWorld(includeInactive, visit);
}

void World::Reset() { Lifecycle::Reset(); }

}  // namespace engine
