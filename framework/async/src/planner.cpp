#include "framework/async/planner.h"

#include <string>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/loop/engine.h"
#include "framework/async/internal/planner_component.h"
#include "framework/async/internal/planner_synchronization_context.h"

namespace Zarn::Core::Asyncs {

using Internal::AsyncLayer;
using Internal::PlannerComponent;

namespace {

// The one live planner component. A weak ref: a destroyed object is noticed and made again.
engine::Ref<PlannerComponent>& Instance() {
  static engine::Ref<PlannerComponent> instance;
  return instance;
}

bool& ShutdownHooked() {
  static bool hooked = false;
  return hooked;
}

}  // namespace

Internal::PlannerSynchronizationContext& Planner::Context() {
  static Internal::PlannerSynchronizationContext context;
  return context;
}

void Planner::EnsurePlannerObject() {
  if (Instance()) return;
  engine::SceneObject& object =
      engine::SceneObject::Create(std::string(PlannerComponent::PlannerName));
  engine::MarkPersistent(object);
  PlannerComponent& component = object.AddComponent<PlannerComponent>();
  component.SetContext(&Context());
  Instance() = &component;
  // The planner's state lasts for the run: an engine that shuts down ends it.
  if (!ShutdownHooked() && engine::Engine::Exists()) {
    ShutdownHooked() = true;
    engine::Engine::Current().AddShutdownHandler([] {
      ShutdownHooked() = false;
      Context().Clear();
    });
  }
}

AsyncChain::Ptr Planner::Chain() {
  EnsurePlannerObject();
  return Context().CreateChain();
}

AsyncChain::Ptr Planner::Timeout(float t) { return Chain()->AddTimeout(t); }

AsyncChain::Ptr Planner::Empty() { return Chain()->AddEmpty(); }

bool Planner::IsCutScenePause() { return Context().Layer(AsyncLayer::CutScene).paused; }

void Planner::PauseCutScene() { Context().Layer(AsyncLayer::CutScene).paused = true; }

void Planner::ResumeCutScene() { Context().Layer(AsyncLayer::CutScene).paused = false; }

void Planner::TerminateCutScene() {
  Context().TerminateChains(static_cast<int>(AsyncLayer::CutScene));
}

void Planner::TerminateAll() {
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
