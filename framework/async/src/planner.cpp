/*
 * Gives callers one place to build async chains and to steer the cut-scene layer, all on the
 * PlannerState held by the engine context. Making a chain first ensures a persistent scene object
 * whose component calls the context's Update, as chains advance only there. The layer calls go
 * straight to the context and create no object.
 */
#include "framework/async/planner.h"

#include <string>

#include "engine/core/engine_context.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "framework/async/internal/planner_component.h"
#include "framework/async/internal/planner_state.h"

namespace Zarn::Core::Asyncs {

using Internal::AsyncLayer;
using Internal::PlannerComponent;

Internal::PlannerSynchronizationContext& Planner::Context() {
  return engine::EngineContext::Required().Get<Internal::PlannerState>().context;
}

void Planner::EnsurePlannerObject() {
  Internal::PlannerState& state = engine::EngineContext::Required().Get<Internal::PlannerState>();
  // One object per PlannerState: once the component is stored, later calls stop here.
  if (state.component) return;
  engine::SceneObject& object =
      engine::SceneObject::Create(std::string(PlannerComponent::PlannerName));
  engine::MarkPersistent(object);
  PlannerComponent& component = object.AddComponent<PlannerComponent>();
  component.SetContext(&state.context);
  state.component = &component;
}

AsyncChain::Ptr Planner::Chain() {
  EnsurePlannerObject();
  return Context().CreateChain();
}

AsyncChain::Ptr Planner::Timeout(float t) { return Chain()->AddTimeout(t); }

AsyncChain::Ptr Planner::Empty() { return Chain()->AddEmpty(); }

bool Planner::IsCutScenePause() { return Context().Layer(AsyncLayer::CutScene).paused; }

// While this is set, the context's Update steps over cut-scene chains but keeps them listed, so
// ResumeCutScene lets them go on.
void Planner::PauseCutScene() { Context().Layer(AsyncLayer::CutScene).paused = true; }

void Planner::ResumeCutScene() { Context().Layer(AsyncLayer::CutScene).paused = false; }

void Planner::TerminateCutScene() {
  Context().TerminateChains(static_cast<int>(AsyncLayer::CutScene));
}

void Planner::TerminateAll() {
  // TerminateChains ends a chain whose layer has no bit outside this mask.
  Context().TerminateChains(static_cast<int>(AsyncLayer::CutScene) |
                            static_cast<int>(AsyncLayer::Game));
}

engine::Event<>& Planner::OnStartCutScene() {
  return Context().Layer(AsyncLayer::CutScene).OnStart;
}

engine::Event<>& Planner::OnFinishCutScene() {
  return Context().Layer(AsyncLayer::CutScene).OnFinish;
}

}  // namespace Zarn::Core::Asyncs
