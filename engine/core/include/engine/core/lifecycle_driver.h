#pragma once

#include <cstddef>

namespace engine {

// The main loop's side of the object model: each call is one step of a frame. Game code never
// calls these; engine::Engine does, in the order of its phases.
class LifecycleDriver {
 public:
  // Frees the scenes unloaded during the last frame.
  static void FreeUnloadedScenes();
  // Pending Start calls, in the order the components were first enabled.
  static void RunStartPoint();
  static void RunPhysicsStep();
  static void RunUpdate();
  static void RunAfterUpdate();
  // Routines waiting on frames, seconds, conditions and operations.
  static void ResumeFrameRoutines();
  static void ResumeEndOfFrameRoutines();
  static void ResumePhysicsStepRoutines();
  // The phase boundary: due delayed destroys are marked, then every marked target is destroyed.
  static void ProcessPendingDestroys();
  // Frees the assets the object store still owns (shutdown, once the scenes are gone).
  static void DestroyStoredObjects();
  static void SendAppFocus(bool focused);
  static void SendAppPause(bool paused);

  static std::size_t runningRoutineCount();
};

}  // namespace engine
