#include "framework/async/async_module.h"

#include "engine/core/engine_context.h"
#include "engine/loop/engine.h"
#include "framework/async/internal/frame_registry.h"
#include "framework/async/internal/planner_state.h"
#include "framework/async/promise_synchronization_context_internal.h"
#include "framework/async/synchronization_context_component.h"
#include "framework/async/timeline_service.h"

namespace Zarn::Core::Asyncs {

void AsyncModule::Install(engine::Engine& engine) {
  engine::EngineContext& context = engine.context();
  Internal::FrameRegistry& registry = context.Emplace<Internal::FrameRegistry>();
  Internal::PlannerState& planner = context.Emplace<Internal::PlannerState>();
  context.Emplace<Internal::TimelineState>();
  context.Emplace<PromiseSynchronizationContextInternal>();
  context.Emplace<Internal::SynchronizationContextComponent::Instance>();

  // What handle drops outside every runtime operation left to check is collected at the end of
  // each frame.
  engine.AddPhaseHandler(engine::FramePhase::EndOfFrame,
                         [&registry] { registry.CollectSuspects(); });
  // After the scenes (and with them the runners and the planner's and timeline's objects) are
  // gone: the chains end without running, and what they held lets go; then every frame that is
  // still suspended is destroyed.
  engine.AddShutdownHandler([&planner] { planner.context.Clear(); });
  engine.AddShutdownHandler([&registry] { registry.DestroyAll(); });
}

}  // namespace Zarn::Core::Asyncs
