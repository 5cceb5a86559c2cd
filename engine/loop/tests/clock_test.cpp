/*
 * Checks how frame time turns into scaled time, unscaled time and fixed steps. The tests tick the
 * fixture's engine with chosen lengths and scales, then read the clocks; where steps matter, a
 * component records one reading per PhysicsStep and the number of readings is the number of steps.
 * The expected counts rest on a fixed step of 0.02 s and a maximum delta of 1/3 s, and time left
 * over from starting frames counts towards the next step.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/core.h"
#include "engine/loop/engine.h"
#include "engine/testing/test_engine.h"

namespace engine::test {
namespace {

using ClockTest = engine::testing::TestEngine;

struct StepReading {
  double deltaTime;
  double unscaledDeltaTime;
  double time;
  bool inFixedStep;
};

class StepWatcher : public Behaviour {
  ENGINE_COMPONENT(StepWatcher, "Test.StepWatcher");

 public:
  std::vector<StepReading> steps;
  void PhysicsStep() {
    // Read inside the callback, because Time returns to its frame view once the step ends.
    steps.push_back(
        {Time::deltaTime(), Time::unscaledDeltaTime(), Time::time(), Time::inFixedStep()});
  }
};

TEST_F(ClockTest, HeadlessFramesAreExactlyOneSixtieth) {
  Step();
  EXPECT_EQ(Time::frameCount(), 1);
  // Exact comparison is possible because the first frame is neither clamped nor scaled and the
  // clocks start from zero.
  EXPECT_EQ(Time::deltaTime(), 1.0 / 60.0);
  EXPECT_EQ(Time::unscaledDeltaTime(), 1.0 / 60.0);
  EXPECT_EQ(Time::time(), 1.0 / 60.0);
  EXPECT_EQ(Time::realtime(), Time::unscaledTime());  // the fixture's real time follows frames
  EXPECT_FALSE(Time::inFixedStep());
}

TEST_F(ClockTest, FixedStepsPerFrame) {
  struct Case {
    const char* name;
    double timeScale;
    double dt;
    int frames;
    int expectedSteps;
  };
  // The starting frame leaves 1/60 s, too little for a step, which adds to each case. One second
  // then makes 1.0167 s, or 50 whole steps; half speed makes 0.5167 s, or 25; scale 0 stays at
  // 1/60 s and gives none.
  const std::vector<Case> cases = {
      {"1/60 s frames, 1 s", 1.0, 1.0 / 60.0, 60, 50},
      {"time scale 0 gives no steps", 0.0, 1.0 / 60.0, 60, 0},
      {"half speed", 0.5, 1.0 / 60.0, 60, 25},
      // 1/60 s before it, then 1/3 s: 0.35 s of scaled time.
      {"a 1 s frame is clamped to 1/3 s", 1.0, 1.0, 1, 17},
      {"a 2 s frame, same clamp", 1.0, 2.0, 1, 17},
  };
  for (const Case& c : cases) {
    StepWatcher& watcher = SceneObject::Create("Watcher").AddComponent<StepWatcher>();
    Step();  // Start
    watcher.steps.clear();
    Time::SetTimeScale(c.timeScale);
    const int framesBefore = Time::frameCount();
    const double unscaledBefore = Time::unscaledTime();
    for (int i = 0; i < c.frames; ++i) engine().Tick(c.dt);
    EXPECT_EQ(static_cast<int>(watcher.steps.size()), c.expectedSteps) << c.name;
    EXPECT_EQ(Time::frameCount() - framesBefore, c.frames) << c.name;
    // Neither clamp nor scale touches unscaled time: the 2 s frame adds 2 s here although it
    // yields only 17 steps.
    EXPECT_NEAR(Time::unscaledTime() - unscaledBefore, c.dt * c.frames, 1e-9) << c.name;
    // The fixture is renewed by hand because each case counts on exactly one earlier frame and an
    // unchanged time scale. SetUp follows the last case too, since the framework calls TearDown
    // once more. The watcher must not be used past this point.
    TearDown();
    SetUp();
  }
}

TEST_F(ClockTest, TimeScaleZeroStopsScaledTimeOnly) {
  Step(6);
  const double scaled = Time::time();
  const double fixed = Time::fixedTime();
  Time::SetTimeScale(0.0);
  Step(30);
  EXPECT_EQ(Time::time(), scaled);
  EXPECT_EQ(Time::fixedTime(), fixed);
  EXPECT_EQ(Time::deltaTime(), 0.0);
  EXPECT_EQ(Time::frameCount(), 36);
  EXPECT_NEAR(Time::unscaledTime(), 36.0 / 60.0, 1e-12);
  Time::SetTimeScale(-1.0);
  EXPECT_EQ(Time::timeScale(), 0.0);
  EXPECT_TRUE(logs().Contains(LogLevel::Error, "Time scale"));
}

TEST_F(ClockTest, DeltaTimeIsClampedByTheMaximumThenScaled) {
  Time::SetTimeScale(2.0);
  engine().Tick(1.0);
  // 1 s is clamped to 1/3 s and then doubled. Scaling first would give 2 s, clamped to 1/3 s.
  EXPECT_DOUBLE_EQ(Time::deltaTime(), 2.0 / 3.0);
  EXPECT_EQ(Time::unscaledDeltaTime(), 1.0);
  Time::SetMaxDeltaTime(0.1);
  engine().Tick(0.5);
  EXPECT_DOUBLE_EQ(Time::deltaTime(), 0.2);
}

TEST_F(ClockTest, AFrameRunsAtMostTheFixedStepsTheMaximumDeltaHolds) {
  StepWatcher& watcher = SceneObject::Create("Watcher").AddComponent<StepWatcher>();
  Step();  // Start
  watcher.steps.clear();
  // 1/60 s at a time scale of 100 is 1.67 s of scaled time: 83 steps of 0.02 s were due.
  Time::SetTimeScale(100.0);
  Step();
  EXPECT_EQ(watcher.steps.size(), 17u) << "1/3 s of fixed steps";
  EXPECT_DOUBLE_EQ(Time::fixedTime(), Time::time()) << "what was not caught up is dropped";
  Time::SetTimeScale(1.0);
  watcher.steps.clear();
  // Six frames are 0.1 s, which makes five steps only if no lag was left behind; leftover lag
  // would add more.
  Step(6);
  EXPECT_EQ(watcher.steps.size(), 5u) << "and never carried into later frames";

  // Steps outside 1 ms .. 1 s are refused: a nanosecond step would run millions a frame.
  for (const double refused : {1e-9, 0.0, -0.02, 1.5}) {
    Time::SetFixedDeltaTime(refused);
    Time::SetMaxDeltaTime(refused);
  }
  EXPECT_EQ(Time::fixedDeltaTime(), 0.02);
  EXPECT_DOUBLE_EQ(Time::maxDeltaTime(), 1.0 / 3.0);
  EXPECT_TRUE(logs().Contains(LogLevel::Error, "Fixed delta time 1e-09 is refused"));
  // A step of 1 ms and a maximum of 1 s are both accepted, so the limit becomes 1 / 0.001 = 1000
  // steps.
  Time::SetFixedDeltaTime(0.001);
  Time::SetMaxDeltaTime(1.0);
  EXPECT_EQ(Clocks::MaxFixedStepsPerFrame(), 1000);
}

TEST_F(ClockTest, InsideAPhysicsStepDeltaTimeIsTheStep) {
  StepWatcher& watcher = SceneObject::Create("Watcher").AddComponent<StepWatcher>();
  Time::SetTimeScale(0.5);
  Step(12);  // 0.1 s of scaled time: steps at 0.02, 0.04, 0.06, 0.08, 0.10
  ASSERT_EQ(watcher.steps.size(), 5u);
  for (std::size_t i = 0; i < watcher.steps.size(); ++i) {
    EXPECT_DOUBLE_EQ(watcher.steps[i].deltaTime, 0.02);
    // The unscaled length of a step is the step divided by the time scale: 0.02 / 0.5 = 0.04.
    EXPECT_DOUBLE_EQ(watcher.steps[i].unscaledDeltaTime, 0.04);
    // Inside a step, time is the step's own moment, not the end of the frame that runs it.
    EXPECT_NEAR(watcher.steps[i].time, 0.02 * static_cast<double>(i + 1), 1e-12);
    EXPECT_TRUE(watcher.steps[i].inFixedStep);
  }
  EXPECT_DOUBLE_EQ(Time::fixedUnscaledDeltaTime(), 0.04);
}

}  // namespace
}  // namespace engine::test
