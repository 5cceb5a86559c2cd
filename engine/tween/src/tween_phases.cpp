#include "engine/core/engine_context.h"
#include "engine/core/time.h"
#include "engine/loop/engine.h"
#include "engine/tween/tweens.h"
#include "tween_engine.h"

namespace engine {
namespace {

// Late tweens run last in the after-frame phase, after every AfterUpdate callback and handler.
constexpr int kLateTweenOrder = 1000;

void UpdateWithClock(UpdateType type) {
  Tweens::Update(type, Time::deltaTime(), Time::unscaledDeltaTime());
}

}  // namespace

void Tweens::Install(Engine& engine) {
  engine.context().Emplace<TweenEngine>();
  engine.AddPhaseHandler(FramePhase::Tweens, [] { UpdateWithClock(UpdateType::Normal); });
  engine.AddPhaseHandler(
      FramePhase::AfterUpdate, [] { UpdateWithClock(UpdateType::Late); }, kLateTweenOrder);
  // Inside a fixed step the clock reads the step: deltaTime is the step, unscaled the step over
  // the time scale.
  engine.AddPhaseHandler(FramePhase::FixedStep, [] { UpdateWithClock(UpdateType::Fixed); });
}

}  // namespace engine
