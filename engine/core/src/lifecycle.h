#pragma once

// The object model's rules in one place: waking, enabling, disabling, starting, destroying, and
// the state they share. Everything here runs on the main thread.

#include <cstdint>
#include <memory>
#include <queue>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine_context.h"
#include "engine/core/instantiate.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "phase_list.h"
#include "routine_scheduler.h"

namespace engine::detail {

struct DelayedDestroy {
  Ref<Object> target;
  double due;            // scaled time
  std::uint64_t serial;  // the order of the Destroy calls
  // The heap keeps the earliest due at its top.
  bool operator<(const DelayedDestroy& other) const {
    return due > other.due || (due == other.due && serial > other.serial);
  }
};

struct WorldState {
  std::vector<std::unique_ptr<Scene>> scenes;  // loaded, in load order
  std::unique_ptr<Scene> persistent;
  // Unloaded this frame; freed when the next frame begins, so a handler of the unload may still
  // read the scene.
  std::vector<std::unique_ptr<Scene>> unloaded;
  Scene* active = nullptr;
  // Loaded object templates, outside the world's scenes: made on first use.
  std::unique_ptr<Scene> templates;
  Ref<SceneObject> templateRoot;
  // Runs on each copy Instantiate makes, before it is placed (see instantiate.h).
  InstantiateFixup instantiateFixup = nullptr;
  int nextSceneHandle = 1;

  PhaseList physicsStep;
  PhaseList update;
  PhaseList afterUpdate;

  std::vector<Ref<Component>> pendingStart;  // in the order they were first enabled
  std::vector<Ref<Component>> startBatch;
  std::vector<Ref<Object>> pendingDestroy;
  std::vector<Ref<Object>> destroyBatch;
  std::priority_queue<DelayedDestroy> delayedDestroy;
  std::uint64_t nextDelayedSerial = 0;
  std::vector<DelayedDestroy> dueBatch;

  // Destroyed objects whose memory waits until no engine dispatch is on the stack, so a callback
  // that destroys what the engine is walking never leaves it holding freed memory.
  std::vector<std::unique_ptr<Object>> graveyard;
  int dispatchDepth = 0;

  // Assets made at run time, owned until Destroy or shutdown (ObjectStore).
  std::unordered_map<const Object*, std::unique_ptr<Object>> stored;

  std::uint64_t nextAwakeSerial = 1;
  // Bumped whenever an object gains a component or changes parent (World::structureVersion).
  std::uint64_t structureVersion = 0;
  // Bumped whenever an object's own active flag changes (World::activationVersion).
  std::uint64_t activationVersion = 0;
  // Bumped whenever registered fields are written past their setters (World::fieldsVersion).
  std::uint64_t fieldsVersion = 0;
  RoutineScheduler routines;
};

inline WorldState& State() { return EngineContext::Required().world(); }
// The two scenes a world starts with: an empty active one and the persistent one.
void AddStartingScenes(WorldState& state);

// Held while the engine walks objects or runs callbacks; the outermost one frees the graveyard.
class DispatchScope {
 public:
  DispatchScope() { ++State().dispatchDepth; }
  ~DispatchScope();
  DispatchScope(const DispatchScope&) = delete;
  DispatchScope& operator=(const DispatchScope&) = delete;
};

class Lifecycle {
 public:
  // --- state changes requested by the object model ---
  static void Attached(Component& component);
  static void ObjectCreated(SceneObject& object);
  static void SetActive(SceneObject& object, bool active);
  static void SetEnabled(Component& component, bool enabled);
  // After a reparent (and after SetActive): flags, scene and activation follow the new place;
  // the subtree wakes or is disabled when its activation changed.
  static void Moved(SceneObject& object, bool wasActiveInHierarchy);

  static void MarkForDestroy(Object& target, double delaySeconds);
  static void DestroyNow(Object& target);
  // Frees every asset the store still owns (engine shutdown, after the scenes).
  static void DestroyStored();

  // --- frame steps ---
  static void RunStartPoint();
  static void ProcessPendingDestroys();
  static void SendAppCallback(Callback callback, bool value);
  // Every object in search order; `visit` returns false to stop.
  static void VisitWorld(bool includeInactive, FunctionRef<bool(SceneObject&)> visit);

  // --- world ---
  static Scene& NewScene(WorldState& state, std::string name, bool persistent);
  // A scene outside the world's list (the template storage's).
  static std::unique_ptr<Scene> NewDetachedScene(WorldState& state, std::string name);
  // Destroys every root of the scene now, until none is left.
  static void DestroySceneObjects(Scene& scene);
  static void Reset();

  // Detaches an object from its owner (scene roots or parent's children).
  static std::unique_ptr<SceneObject> Detach(SceneObject& object);
  static void SetSceneOfSubtree(SceneObject& object, Scene& scene);

  static void Call(Component& component, Callback callback);

  // A detached deep copy (no callbacks yet); `counterpart` receives the copy of `wanted`.
  static std::unique_ptr<SceneObject> CopyTree(const SceneObject& original, Scene& scene,
                                               const Component* wanted, Component*& counterpart);
  // Makes a detached object the last child of `parent`, or a root of `scene`.
  static void Place(std::unique_ptr<SceneObject> object, Transform* parent, Scene& scene);

 private:
  static void RefreshActiveInHierarchy(SceneObject& object, bool parentActive);
  static void WakeAndEnable(SceneObject& root);
  static void WakeAndEnableComponent(Component& component);
  static void DisableSubtree(SceneObject& root);
  static void Disable(Component& component);
  static void BecameLive(Component& component);
  static void AddToPhases(Component& component);
  static void RemoveFromPhases(Component& component);
  static void StopRoutinesOf(Component& component);
  // Silences the component until its destruction: it leaves the phase lists at once, so the
  // lists never hold a marked component and their walks need not look at it.
  static void Mark(Component& component);
  static void MarkSubtree(SceneObject& object);
  static void DestroyObject(SceneObject& object);
  static void DestroyComponent(Component& component);
  static void DestroyStoredObject(const Object& object);
  static void Collect(SceneObject& root, bool includeInactive, std::vector<SceneObject*>& out);
};

}  // namespace engine::detail
