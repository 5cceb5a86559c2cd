#pragma once

#include "engine/core/ref.h"
#include "framework/async/internal/planner_component.h"
#include "framework/async/internal/planner_synchronization_context.h"

namespace Zarn::Core::Asyncs::Internal {

// The planner of one engine (a slot of its context): the state of its chains for the whole run and
// the live "AsyncPlanner" component, held weakly so that a destroyed object is noticed and made
// again by the next chain.
struct PlannerState {
  PlannerSynchronizationContext context;
  engine::Ref<PlannerComponent> component;
};

}  // namespace Zarn::Core::Asyncs::Internal
