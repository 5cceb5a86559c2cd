#pragma once

// Routines, end-of-frame waits and engine operations as planner chains.

#include <utility>

#include "engine/core/routine.h"
#include "framework/async/async_chain.h"
#include "framework/async/planner.h"

namespace Zarn::Core::Asyncs {

class RoutinesExtension {
 public:
  // A new chain on the planner with the one routine step.
  static AsyncChain::Ptr AsAsync(RoutineEnumerator routine) {
    return Planner::Chain()->AddRoutine(std::move(routine));
  }
  static AsyncChain::Ptr AsAsync(engine::Wait::EndOfFrameWait wait) {
    return Planner::Chain()->AddRoutine(wait);
  }
  template <engine::AsyncOperation Operation>
  static AsyncChain::Ptr AsAsync(Operation operation) {
    return Planner::Chain()->AddRoutine(std::move(operation));
  }
};

}  // namespace Zarn::Core::Asyncs
