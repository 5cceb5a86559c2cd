#include "animator_system.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "animator_evaluation.h"
#include "engine/animation/animator.h"
#include "engine/core/time.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"

namespace engine::detail {

namespace {

struct SystemState {
  std::vector<Animator*> live;  // null where one left during a pass
  bool running = false;
  bool attached = false;  // to the engine that exists now
};

SystemState& State() {
  static SystemState state;
  return state;
}

void AttachToEngine() {
  SystemState& state = State();
  if (state.attached || !Engine::Exists()) return;
  Engine& engine = Engine::Current();
  if (engine.isShutDown()) return;
  engine.AddPhaseHandler(FramePhase::Animation, [] { AnimatorSystem::RunFrame(); });
  // The engine drops its handlers at shutdown; the next engine gets a new one.
  engine.AddShutdownHandler([] { State().attached = false; });
  state.attached = true;
}

}  // namespace

void AnimatorSystem::Add(Animator& animator) {
  SystemState& state = State();
  if (std::find(state.live.begin(), state.live.end(), &animator) == state.live.end()) {
    state.live.push_back(&animator);
  }
  AttachToEngine();
}

void AnimatorSystem::Remove(Animator& animator) {
  SystemState& state = State();
  auto found = std::find(state.live.begin(), state.live.end(), &animator);
  if (found == state.live.end()) return;
  if (state.running) {
    *found = nullptr;  // compacted once the pass is over
  } else {
    state.live.erase(found);
  }
}

void AnimatorSystem::RunFrame() {
  SystemState& state = State();
  if (state.running) return;
  state.running = true;
  const double scaled = Time::deltaTime();
  const double unscaled = Time::unscaledDeltaTime();
  const std::size_t count = state.live.size();
  for (std::size_t i = 0; i < count; ++i) {
    Animator* animator = state.live[i];
    if (animator == nullptr || animator->isMarkedForDestroy()) continue;
    const double dt =
        animator->updateMode() == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled;
    try {
      AnimatorEvaluation::Run(*animator, dt);
    } catch (...) {
      Log::Exception(std::current_exception());
    }
  }
  state.live.erase(std::remove(state.live.begin(), state.live.end(), nullptr), state.live.end());
  state.running = false;
}

}  // namespace engine::detail
