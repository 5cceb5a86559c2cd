#include "engine/core/time.h"
#include "engine/loop/engine.h"
#include "engine/tween/tweens.h"

namespace engine {
namespace {

// The engine the phase handlers were added to; cleared by its shutdown, so the next engine of a
// test run gets its own.
Engine*& InstalledEngine() {
  static Engine* installed = nullptr;
  return installed;
}

// Late tweens run last in the after-frame phase, after every AfterUpdate callback and handler.
constexpr int kLateTweenOrder = 1000;

void UpdateWithClock(UpdateType type) {
  Tweens::Update(type, Time::deltaTime(), Time::unscaledDeltaTime());
}

}  // namespace

void Tweens::Install(Engine& engine) {
  if (InstalledEngine() == &engine) return;
  InstalledEngine() = &engine;
  engine.AddPhaseHandler(FramePhase::Tweens, [] { UpdateWithClock(UpdateType::Normal); });
  engine.AddPhaseHandler(
      FramePhase::AfterUpdate, [] { UpdateWithClock(UpdateType::Late); }, kLateTweenOrder);
  // Inside a fixed step the clock reads the step: deltaTime is the step, unscaled the step over
  // the time scale.
  engine.AddPhaseHandler(FramePhase::FixedStep, [] { UpdateWithClock(UpdateType::Fixed); });
  engine.AddShutdownHandler([] {
    Tweens::Reset();
    InstalledEngine() = nullptr;
  });
}

namespace detail {

void InstallTweensIntoCurrentEngine() {
  if (Engine::Exists() && InstalledEngine() != &Engine::Current())
    Tweens::Install(Engine::Current());
}

}  // namespace detail
}  // namespace engine
