/*
 * Passes each component update on to the planner context, doing nothing until one is set.
 */
#include "framework/async/internal/planner_component.h"

#include "framework/async/internal/planner_synchronization_context.h"

namespace Zarn::Core::Asyncs::Internal {

void PlannerComponent::Update() {
  if (_context != nullptr) _context->Update();
}

}  // namespace Zarn::Core::Asyncs::Internal
