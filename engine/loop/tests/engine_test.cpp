/*
 * Checks the loop from outside: phase order, handler failures, posted work, focus and pause,
 * shutdown and the run helpers. Most checks work by journal: components, routines and phase
 * handlers append a word when they are called, and the test compares the resulting sequence with
 * the expected one. Frames run before the part of interest deliver Start calls and bring routines
 * to their first wait, after which the journal is cleared so that only the frames under test
 * remain in it.
 */
#include "engine/loop/engine.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/core/lifecycle_driver.h"
#include "engine/runtime/main_thread_context.h"
#include "engine/testing/test_engine.h"

namespace engine::test {
namespace {

using Journal = std::vector<std::string>;

// Writes to a journal it does not own, from OnDestroy as well, so the journal has to exist until
// the object is destroyed.
class Probe : public Behaviour {
  ENGINE_COMPONENT(Probe, "Test.Probe");

 public:
  explicit Probe(Journal* journal) : _journal(journal) {}
  void Start() { _journal->push_back("Start"); }
  void PhysicsStep() { _journal->push_back("PhysicsStep"); }
  void Update() { _journal->push_back("Update"); }
  void AfterUpdate() { _journal->push_back("AfterUpdate"); }
  void OnAppFocus(bool focused) { _journal->push_back(focused ? "focus" : "blur"); }
  void OnAppPause(bool paused) { _journal->push_back(paused ? "pause" : "resume"); }
  void OnDestroy() { _journal->push_back("OnDestroy"); }

 private:
  Journal* _journal;
};

// Appends a word after each wait, so the word shows where in the frame the routine was resumed. It
// never finishes by itself and is still waiting when a test shuts the engine down.
Routine RoutineProbe(Journal* journal) {
  for (;;) {
    co_await Wait::PhysicsStep();
    journal->push_back("routine:PhysicsStep");
    co_await Wait::NextFrame();
    journal->push_back("routine:NextFrame");
    co_await Wait::EndOfFrame();
    journal->push_back("routine:EndOfFrame");
  }
}

class EngineTest : public engine::testing::TestEngine {
 protected:
  Journal journal;
};

TEST_F(EngineTest, PhasesRunInTheirOrder) {
  for (std::size_t i = 0; i < kFramePhaseCount; ++i) {
    const auto phase = static_cast<FramePhase>(i);
    // Order 0 places each of these handlers after its phase's own work, so the name marks the end
    // of that work.
    engine().AddPhaseHandler(phase,
                             [this, phase] { journal.push_back(std::string(ToString(phase))); });
  }
  engine().AddPhaseHandler(
      FramePhase::Update, [this] { journal.push_back("before Update"); }, -1);
  Probe& probe = SceneObject::Create("Probe").AddComponent<Probe>(&journal);
  probe.StartRoutine(RoutineProbe(&journal));
  Step();  // 1/60 s: no fixed step yet
  journal.clear();
  // The two frames add up to 0.0333 s, so one step of 0.02 s is due and 0.0133 s stays over.
  Step();  // 2/60 s: one fixed step

  // Of the doubled words Update and AfterUpdate, the first comes from Probe's callback and the
  // second from the phase handler. In the fixed step the order is callback, handler, routine,
  // since step routines resume after the handlers.
  const Journal expected = {"BeginFrame",  "PlatformPump",    "AudioClock",
                            "Input",       "DrainMainThread",
                            "Start",  // the handler: Probe's Start came in the first frame
                            "PhysicsStep", "FixedStep",       "routine:PhysicsStep",
                            "EventSystem", "before Update",   "Update",
                            "Update",      "Routines",        "Tweens",
                            "Animation",   "AfterUpdate",     "AfterUpdate",
                            "Render",      "EndOfFrame"};
  // "routine:NextFrame" comes in the frame after the step, its end-of-frame wait in that frame too.
  EXPECT_EQ(journal, expected);
  journal.clear();
  Step();
  EXPECT_NE(std::find(journal.begin(), journal.end(), "routine:NextFrame"), journal.end());
  // Resuming routines is the own work of the last phase, so the routine's word comes before that
  // of the handler with order 0.
  const Journal tail(journal.end() - 2, journal.end());
  EXPECT_EQ(tail, (Journal{"routine:EndOfFrame", "EndOfFrame"}));
}

TEST_F(EngineTest, RemovedHandlersStopAndFailingHandlersDoNotStopTheFrame) {
  int runs = 0;
  const auto id = engine().AddPhaseHandler(FramePhase::Tweens, [&] { ++runs; });
  engine().AddPhaseHandler(FramePhase::Animation,
                           [] { throw std::runtime_error("animator broke"); });
  bool renderRan = false;
  // Render comes after Animation in the frame, so this flag shows that the frame went on past the
  // throwing handler.
  engine().AddPhaseHandler(FramePhase::Render, [&] { renderRan = true; });
  Step();
  engine().RemovePhaseHandler(id);
  Step();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(renderRan);
  EXPECT_TRUE(logs().Contains(LogLevel::Exception, "animator broke"));
}

TEST_F(EngineTest, PostedWorkRunsAtTheNextFramesDrainAndSendRunsInline) {
  MainThreadContext& context = MainThreadContext::Current();
  bool sent = false;
  context.Send([&] { sent = true; });
  EXPECT_TRUE(sent);

  Journal order;
  engine().AddPhaseHandler(FramePhase::Update, [&] {
    if (Time::frameCount() == 1) context.Post([&] { order.push_back("posted in frame 1"); });
  });
  // Runs after the drain itself, so its word closes the list of what that drain executed.
  engine().AddPhaseHandler(FramePhase::DrainMainThread, [&] {
    order.push_back("drain of frame " + std::to_string(Time::frameCount()));
  });
  context.Post([&] {
    order.push_back("posted before frame 1");
    context.Post([&] { order.push_back("posted from a drain"); });
    // Thrown after the nested Post: the exception is logged, and the work queued just before it
    // still runs in frame 2, ahead of what frame 1's Update posts later.
    throw std::runtime_error("posted work failed");
  });
  Step(3);
  // Never inside Post, never in the drain that was running: work posted in frame 1 waits for 2.
  EXPECT_EQ(order, (Journal{"posted before frame 1", "drain of frame 1", "posted from a drain",
                            "posted in frame 1", "drain of frame 2", "drain of frame 3"}));
  EXPECT_TRUE(logs().Contains(LogLevel::Exception, "posted work failed"));
}

TEST_F(EngineTest, FocusAndPauseReachEnabledComponentsAndTheEvents) {
  SceneObject::Create("Probe").AddComponent<Probe>(&journal);
  SceneObject& off = SceneObject::Create("Off");
  off.AddComponent<Probe>(&journal);
  off.SetActive(false);
  // Starts as true, so finding false later proves that the event was raised with the value passed.
  bool event = true;
  engine().focusChanged() += Lambda([&](bool focused) { event = focused; });
  engine().SimulateFocus(false);
  engine().SimulatePause(true);
  // One word for each call: the Probe on the inactive object stays silent. No frame has run, so
  // these callbacks arrive even before Start.
  EXPECT_EQ(journal, (Journal{"blur", "pause"}));
  EXPECT_FALSE(event);
}

TEST_F(EngineTest, ShutdownDestroysScenesRoutinesAndIsFinal) {
  SceneObject& probe = SceneObject::Create("Probe");
  probe.AddComponent<Probe>(&journal);
  SceneObject& kept = SceneObject::Create("Kept");
  kept.AddComponent<Probe>(&journal);
  // A persistent object must go at shutdown as well, hence two OnDestroy entries below.
  MarkPersistent(kept);
  probe.GetComponent<Probe>()->StartRoutine(RoutineProbe(&journal));
  bool handlerRan = false;
  // The count is taken while Shutdown is under way; a check afterwards could not tell whether the
  // routines went before or after the handlers.
  engine().AddShutdownHandler([&] { handlerRan = LifecycleDriver::runningRoutineCount() == 0; });
  Step();
  journal.clear();

  engine().Shutdown();
  engine().Shutdown();  // idempotent
  // Exactly two entries also show that the second Shutdown ran no callbacks again.
  EXPECT_EQ(journal, (Journal{"OnDestroy", "OnDestroy"}));
  EXPECT_TRUE(handlerRan);  // scenes (and with them their routines) went before the handlers
  EXPECT_EQ(LifecycleDriver::runningRoutineCount(), 0u);
  EXPECT_THROW(Step(), std::logic_error);
}

TEST_F(EngineTest, RunHelpersCountWholeFrames) {
  engine().RunSeconds(1.0);
  EXPECT_EQ(Time::frameCount(), 60);
  // Five frames take the count from 60 to 65. The condition is tested before a sixth would run, so
  // the count stops there.
  EXPECT_TRUE(engine().RunUntil([] { return Time::frameCount() == 65; }, 10));
  EXPECT_EQ(Time::frameCount(), 65);
  // A condition that never holds uses up all three frames and is tested four times, the last time
  // after the final frame.
  EXPECT_FALSE(engine().RunUntil([] { return false; }, 3));
  EXPECT_EQ(Time::frameCount(), 68);
  EXPECT_THROW({ Engine second; }, std::logic_error);  // one engine at a time
}

}  // namespace
}  // namespace engine::test
