#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"

namespace engine {

// The loaded scenes. There is always an active scene to create objects in, and a persistent
// scene, last in the search order, that single-mode loads leave alone.
//
// Search order: scenes in load order with the persistent scene last, roots in order, each
// subtree depth-first pre-order, components in attachment order.
class World {
 public:
  static Scene& activeScene();
  static void SetActiveScene(Scene& scene);
  static Scene& persistentScene();
  // Loaded scenes in search order (the persistent one last).
  static std::vector<Scene*> scenes();

  // Adds an empty scene after the loaded ones; it becomes active only through SetActiveScene.
  // `path` and `buildIndex` say where a loaded scene came from (see Scene).
  static Scene& CreateScene(std::string name, std::string path = {}, int buildIndex = -1);
  // What a single-mode load does to the world: every object outside the persistent scene is
  // destroyed now (disable, then destroy callbacks), those scenes are unloaded, and a new empty
  // scene becomes the active one.
  static Scene& OpenSingle(std::string name, std::string path = {}, int buildIndex = -1);
  // Destroys the scene's objects now and unloads it. When no ordinary scene is left, an empty
  // one is made active. The persistent scene cannot be unloaded.
  static void UnloadScene(Scene& scene);

  // Moves a root object (and its subtree) to the persistent scene.
  static void MarkPersistent(SceneObject& root);
  // Makes `object` (with its subtree) the last root of `scene`, taken from its parent or its
  // scene with its local pose. Activation follows its new place: an active object that was not
  // active in the hierarchy wakes here. `scene` must be loaded.
  static void MoveToScene(SceneObject& object, Scene& scene);

  // The parent of loaded object templates: an inactive root of a scene of its own, which is never
  // searched and which scene loads leave alone, so nothing under it ever wakes. A template keeps
  // its own active flag, which its copies take.
  static Transform& templateStorage();

  template <class T>
  static std::vector<T*> FindAll(bool includeInactive = false);
  // Active objects only.
  static SceneObject* FindByTag(std::string_view tag);
  static std::vector<SceneObject*> FindAllByTag(std::string_view tag);

  // Changes whenever an object gains a component or moves to another parent: a cache of what
  // sits on an object and its ancestors is good while this stays the same.
  static std::uint64_t structureVersion();
  // Changes whenever an object is switched on or off (SetActive with a new value).
  static std::uint64_t activationVersion();
  // Changes whenever a live component's registered fields are written past its setters (an
  // animator's curves on fields say so): caches of what the setters keep up to date stop holding.
  static std::uint64_t fieldsVersion();
  static void NoteFieldsWritten();

  // Visits every object in search order; `visit` returns false to stop.
  static void VisitObjects(bool includeInactive, FunctionRef<bool(SceneObject&)> visit);

  // Destroys every object (disable, then destroy callbacks), every scene and every routine,
  // and starts over with one empty active scene. The engine calls it at start and at shutdown.
  static void Reset();
};

template <class T>
std::vector<T*> World::FindAll(bool includeInactive) {
  std::vector<T*> found;
  VisitObjects(includeInactive, [&found](SceneObject& object) {
    object.GetComponents(found);
    return true;
  });
  return found;
}

template <class T>
std::vector<T*> FindAll(bool includeInactive = false) {
  return World::FindAll<T>(includeInactive);
}
inline SceneObject* FindByTag(std::string_view tag) { return World::FindByTag(tag); }
inline std::vector<SceneObject*> FindAllByTag(std::string_view tag) {
  return World::FindAllByTag(tag);
}
inline void MarkPersistent(SceneObject& root) { World::MarkPersistent(root); }

}  // namespace engine
