/*
 * Keeps the clocks of the current engine and answers questions about them. BeginFrame advances the
 * scaled and unscaled clocks; fixed steps then catch up with scaled time, each asked for with
 * FixedStepDue and bracketed by BeginFixedStep and EndFixedStep. Between those two calls, time and
 * deltaTime report the fixed clock.
 */
#include "engine/core/time.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <sstream>
#include <string>
#include <utility>

#include "clock_state.h"
#include "engine/core/engine_context.h"
#include "engine/log/log.h"

namespace engine {
namespace {

using detail::ClockState;

// Lets a fixed step fall due when float sums of frame times land a hair short of it.
constexpr double kStepEpsilon = 1e-9;

ClockState& State() { return EngineContext::Required().clocks(); }

}  // namespace

int Time::frameCount() { return State().frame; }
double Time::time() { return State().inFixedStep ? State().fixedTime : State().time; }
double Time::deltaTime() { return State().inFixedStep ? State().fixedDelta : State().delta; }
double Time::unscaledTime() { return State().unscaledTime; }
double Time::unscaledDeltaTime() {
  return State().inFixedStep ? fixedUnscaledDeltaTime() : State().unscaledDelta;
}
double Time::fixedTime() { return State().fixedTime; }
double Time::fixedDeltaTime() { return State().fixedDelta; }
double Time::fixedUnscaledDeltaTime() {
  const ClockState& s = State();
  // A step of 0.02 at time scale 0.5 spans 0.04 unscaled seconds. At scale 0 the plain step is
  // returned, which avoids a division by zero.
  return s.timeScale > 0.0 ? s.fixedDelta / s.timeScale : s.fixedDelta;
}
double Time::timeScale() { return State().timeScale; }
double Time::maxDeltaTime() { return State().maxDelta; }
bool Time::inFixedStep() { return State().inFixedStep; }

double Time::realtime() {
  const ClockState& s = State();
  if (s.realtimeSource) return s.realtimeSource();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - s.start).count();
}

void Time::SetTimeScale(double scale) {
  // Written as a negation so that NaN, which fails every comparison, is refused as well.
  if (!(scale >= 0.0)) {
    Log::Error("Time scale " + std::to_string(scale) + " is refused: it must be 0 or more");
    return;
  }
  State().timeScale = scale;
}

namespace {

// Whether `seconds` is a step the clocks take; logs the refusal when it is not.
bool IsStep(const char* what, double seconds) {
  if (seconds >= Time::kMinStep && seconds <= Time::kMaxStep) return true;
  std::ostringstream message;
  message << what << " " << seconds << " is refused: it must lie in " << Time::kMinStep << " .. "
          << Time::kMaxStep << " seconds";
  Log::Error(message.str());
  return false;
}

}  // namespace

void Time::SetFixedDeltaTime(double seconds) {
  if (IsStep("Fixed delta time", seconds)) State().fixedDelta = seconds;
}

void Time::SetMaxDeltaTime(double seconds) {
  if (IsStep("Maximum delta time", seconds)) State().maxDelta = seconds;
}

void Time::SetRealtimeSource(std::function<double()> source) {
  State().realtimeSource = std::move(source);
}

void Clocks::BeginFrame(double dt) {
  ClockState& s = State();
  ++s.frame;
  s.inFixedStep = false;
  s.unscaledDelta = dt;
  // The cap comes before the scale: a frame of 0.5 with a maximum of 0.1 and scale 2 moves scaled
  // time by 0.2, while unscaled time takes the full 0.5.
  s.delta = std::min(dt, s.maxDelta) * s.timeScale;
  s.time += s.delta;
  s.unscaledTime += dt;
}

bool Clocks::FixedStepDue() {
  const ClockState& s = State();
  // At time scale 0 no step falls due, even if the fixed clock lags.
  return s.timeScale > 0.0 && s.fixedTime + s.fixedDelta <= s.time + kStepEpsilon;
}

int Clocks::MaxFixedStepsPerFrame() {
  const ClockState& s = State();
  // A maximum of 0.11 over a step of 0.02 is 5.5 and allows 6 steps. The epsilon keeps a quotient
  // a hair above 5 from becoming 6.
  return static_cast<int>(std::ceil(s.maxDelta / s.fixedDelta - kStepEpsilon));
}

void Clocks::DropFixedLag() {
  ClockState& s = State();
  // Skips the steps still owed; max keeps the fixed clock from going back when it is already
  // ahead.
  s.fixedTime = std::max(s.fixedTime, s.time);
}

void Clocks::BeginFixedStep() {
  ClockState& s = State();
  // Advanced first, so code inside the step reads the time at the step's end.
  s.fixedTime += s.fixedDelta;
  s.inFixedStep = true;
}

void Clocks::EndFixedStep() { State().inFixedStep = false; }

}  // namespace engine
