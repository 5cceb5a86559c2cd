#pragma once

#include <functional>

namespace engine {

// The engine's clocks, read on the main thread. Values change only at the start of a frame and
// around each fixed step; inside a PhysicsStep callback deltaTime is the fixed step and
// unscaledDeltaTime is the step divided by the time scale.
//
// Times are doubles in seconds, so headless frames of exactly 1/60 s add up without drift worth
// the name.
class Time {
 public:
  static int frameCount();
  // Scaled time at the start of this frame (fixed time inside a fixed step).
  static double time();
  // min(frame dt, maxDeltaTime) x timeScale; the fixed step inside a fixed step.
  static double deltaTime();
  static double unscaledTime();
  // The frame's dt; fixedDeltaTime / timeScale inside a fixed step.
  static double unscaledDeltaTime();
  // Scaled time up to which fixed steps have run.
  static double fixedTime();
  static double fixedDeltaTime();
  // fixedDeltaTime / timeScale (fixedDeltaTime when the time scale is 0).
  static double fixedUnscaledDeltaTime();
  static double timeScale();
  static double maxDeltaTime();
  // Seconds since the engine started, from the real-time source (a steady clock by default).
  static double realtime();
  static bool inFixedStep();

  // 0 stops scaled time and fixed steps; unscaled time and frames go on. Negative is refused.
  static void SetTimeScale(double scale);
  // Each takes kMinStep .. kMaxStep seconds; a value outside is refused (logged) and the clock
  // keeps its step: a tiny fixed step would run millions of fixed steps in one frame.
  static constexpr double kMinStep = 0.001;
  static constexpr double kMaxStep = 1.0;
  static void SetFixedDeltaTime(double seconds);
  static void SetMaxDeltaTime(double seconds);
  // Headless tests make real time follow the frames; nullptr restores the steady clock.
  static void SetRealtimeSource(std::function<double()> source);
};

// Advances the clocks. Called only by the engine's main loop.
class Clocks {
 public:
  static constexpr double kDefaultFixedDeltaTime = 0.02;
  static constexpr double kDefaultMaxDeltaTime = 1.0 / 3.0;

  static void BeginFrame(double dt);
  // True while fixedTime + fixedDeltaTime has not passed the frame's scaled time.
  static bool FixedStepDue();
  // The most fixed steps one frame runs: those the maximum delta time holds, so a frame never
  // runs more fixed time than that. At a time scale of 1 or less a frame never needs more; above
  // it, slow frames would, and what they cannot catch up is dropped (DropFixedLag).
  static int MaxFixedStepsPerFrame();
  // Fixed time catches up with the frame's scaled time without running the steps between.
  static void DropFixedLag();
  static void BeginFixedStep();
  static void EndFixedStep();
};

}  // namespace engine
