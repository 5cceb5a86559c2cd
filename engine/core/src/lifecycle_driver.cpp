/*
 * Exposes the steps of a frame as separate static calls that forward to Lifecycle, the phase lists
 * and the routine scheduler. It keeps no state and enforces no order, so the sequence of steps is
 * up to the caller.
 */
#include "engine/core/lifecycle_driver.h"

#include "lifecycle.h"

namespace engine {

using detail::DispatchScope;
using detail::Lifecycle;
using detail::State;

void LifecycleDriver::FreeUnloadedScenes() { State().unloaded.clear(); }

void LifecycleDriver::RunStartPoint() { Lifecycle::RunStartPoint(); }

void LifecycleDriver::RunPhysicsStep() {
  // Held for the whole walk, so an object destroyed by one callback stays in memory until the list
  // has finished running.
  DispatchScope scope;
  State().physicsStep.Run();
}

void LifecycleDriver::RunUpdate() {
  DispatchScope scope;
  State().update.Run();
}

void LifecycleDriver::RunAfterUpdate() {
  DispatchScope scope;
  State().afterUpdate.Run();
}

void LifecycleDriver::ResumeFrameRoutines() { State().routines.ResumeFrameWaits(); }
void LifecycleDriver::ResumeEndOfFrameRoutines() { State().routines.ResumeEndOfFrameWaits(); }
void LifecycleDriver::ResumePhysicsStepRoutines() { State().routines.ResumePhysicsStepWaits(); }

void LifecycleDriver::ProcessPendingDestroys() { Lifecycle::ProcessPendingDestroys(); }

void LifecycleDriver::DestroyStoredObjects() { Lifecycle::DestroyStored(); }

void LifecycleDriver::SendAppFocus(bool focused) {
  Lifecycle::SendAppCallback(Callback::OnAppFocus, focused);
}
void LifecycleDriver::SendAppPause(bool paused) {
  Lifecycle::SendAppCallback(Callback::OnAppPause, paused);
}

std::size_t LifecycleDriver::runningRoutineCount() { return State().routines.runningCount(); }

}  // namespace engine
