#pragma once

// The component of the persistent "AsyncPlanner" object: runs one planner pass per frame, in its
// per-frame update.

#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"

namespace Zarn::Core::Asyncs::Internal {

class PlannerSynchronizationContext;

class PlannerComponent : public engine::Behaviour {
  ENGINE_COMPONENT(PlannerComponent, "Zarn.Core.Asyncs.Internal.PlannerComponent");

 public:
  static constexpr std::string_view PlannerName = "AsyncPlanner";

  void SetContext(PlannerSynchronizationContext* context) { _context = context; }

 private:
  void Update();

  PlannerSynchronizationContext* _context = nullptr;  // the planner state, alive for the run
};

}  // namespace Zarn::Core::Asyncs::Internal
