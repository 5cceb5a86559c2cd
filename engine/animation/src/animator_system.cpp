/*
 * Evaluates the live animators once per Animation phase. Install puts the list into the engine
 * context and must come first, since Add and RunFrame require it there. Each animator carries the
 * ticket of its own list entry, which Add and Remove use to find it.
 */
#include "animator_system.h"

#include "engine/animation/animation_module.h"

#include <exception>

#include "animator_evaluation.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/engine_context.h"
#include "engine/core/time.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"

namespace engine::detail {

void AnimatorSystem::Install(Engine& engine) {
  engine.context().Emplace<AnimatorSystemState>();
  engine.AddPhaseHandler(FramePhase::Animation, [] { AnimatorSystem::RunFrame(); });
}

void AnimatorSystem::Add(Animator& animator) {
  auto& state = EngineContext::Required().Get<AnimatorSystemState>();
  // A second Add is harmless, as the ticket is still in the list.
  if (!state.live.Contains(animator._systemTicket)) {
    animator._systemTicket = state.live.Add(&animator);
  }
}

void AnimatorSystem::Remove(Animator& animator) {
  if (!animator._systemTicket.valid()) return;
  if (EngineContext* context = EngineContext::Current()) {
    if (auto* state = context->Find<AnimatorSystemState>())
      state->live.Remove(animator._systemTicket);
  }
  // Cleared even when the context or the list is gone, so a repeated Remove returns early.
  animator._systemTicket = {};
}

void AnimatorSystem::RunFrame() {
  auto& state = EngineContext::Required().Get<AnimatorSystemState>();
  // A call made from within a running pass does nothing.
  if (state.live.running()) return;
  const double scaled = Time::deltaTime();
  const double unscaled = Time::unscaledDeltaTime();
  state.live.ForEach([&](Animator* animator) {
    if (animator->isMarkedForDestroy()) return;
    const double dt =
        animator->updateMode() == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled;
    try {
      AnimatorEvaluation::Run(*animator, dt);
    } catch (...) {
      // Caught per animator, so one failure does not stop the rest.
      Log::Exception(std::current_exception());
    }
  });
}

}  // namespace engine::detail

namespace engine {

void AnimationModule::Install(Engine& engine) {
  detail::AnimatorSystem::Install(engine);
  RegisterAnimatorControllerLoader();
}

}  // namespace engine
