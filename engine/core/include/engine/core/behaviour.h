#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace engine {

namespace detail {
class RoutineScheduler;
}

// A component that can be enabled and disabled and can run routines.
class Behaviour : public Component {
 public:
  bool enabled() const { return enabledFlag(); }
  // Runs OnEnable/OnDisable when the object is active; routines carry on either way.
  void SetEnabled(bool enabled) { SetEnabledFlag(enabled); }
  // Enabled, on an object active in the hierarchy.
  bool isActiveAndEnabled() const;

  // Runs the routine up to its first wait inside the call. On an inactive or destroyed object
  // the routine is not started (logged) and the handle reads not running.
  RoutineHandle StartRoutine(Routine routine);
  // Only routines started by this behaviour; others are left alone.
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

 protected:
  Behaviour() = default;
  Behaviour(const Behaviour& other) : Component(other) {}  // routines are not copied

 private:
  friend class detail::Lifecycle;
  friend class detail::RoutineScheduler;
  int _routineCount = 0;
  std::uint32_t _firstRoutine = 0xFFFFFFFFu;  // the scheduler's list of this behaviour's routines
};

// Whether a message sent to `component` reaches it: alive, not about to be destroyed, and on an
// object active in the hierarchy; a Behaviour must also be enabled.
bool ReceivesMessages(const Component& component);

}  // namespace engine
