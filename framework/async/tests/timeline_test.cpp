/*
 * Exercises the public waiting calls in a running engine, where Step advances frames and the
 * timeline resumes coroutines or runs posted callbacks. Waits are created first and are incomplete
 * until a later frame, so most tests count steps or compare a log written by small coroutines.
 * Others terminate or destroy flows while their waits are pending, load a scene in the middle of a
 * delay, or change the time scale. The last test drives a ticker by hand, without the timeline.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/event/delegate.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "framework/async/promise.h"
#include "framework/async/promise_runtime.h"
#include "framework/async/testing/async_test.h"
#include "framework/async/ticker.h"
#include "framework/async/timeline.h"

namespace Zarn::Core::Asyncs {
namespace {

class TimelineTest : public testing::AsyncEngineTest {
 protected:
  void TearDown() override {
    AsyncEngineTest::TearDown();
    // Checked after the base class has shut down, so any coroutine frame that a test left behind
    // then fails that test.
    EXPECT_EQ(framesLeftAtShutdown(), 0u);
  }
  // The tick (1-based) on which the promise first reads complete; 0 if not within `limit`.
  int TickOn(const Promise<>& promise, int limit = 200) {
    for (int tick = 1; tick <= limit; ++tick) {
      Step();
      if (promise.IsCompleted()) return tick;
    }
    return 0;
  }
};

TEST_F(TimelineTest, WaitsCompleteOnTheirTickAndNeverInsideTheCall) {
  struct Case {
    const char* name;
    std::function<Promise<>()> start;
    int tick;
  };
  const std::vector<Case> cases = {
      {"Delay(1)", [] { return Timeline::Delay(1.0f); }, 61},
      {"Delay(0.5)", [] { return Timeline::Delay(0.5f); }, 31},
      {"Delay(1, unscaled)", [] { return Timeline::Delay(1.0f, true); }, 61},
      {"Delay(0)", [] { return Timeline::Delay(0.0f); }, 1},
      {"Delay(-1)", [] { return Timeline::Delay(-1.0f); }, 1},
      {"SkipFrame()", [] { return Timeline::SkipFrame(); }, 1},
      {"SkipFrames(0)", [] { return Timeline::SkipFrames(0); }, 1},
      {"SkipFrames(1)", [] { return Timeline::SkipFrames(1); }, 1},
      {"SkipFrames(3)", [] { return Timeline::SkipFrames(3); }, 3},
  };
  // The cases share one engine and its clock keeps running between them, so the counts hold only
  // because each wait is measured from the moment it starts. Delay(1) needs 61 steps for the same
  // reason as in the timeline's own tests: sixty truncated deltas fall just short of a second.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Promise<> wait = c.start();
    EXPECT_FALSE(wait.IsCompleted());
    EXPECT_EQ(TickOn(wait), c.tick);
  }
}

// Notes the caller's step counter at each resumption. The coroutine keeps the raw pointers while
// suspended, so both variables must outlive it.
Promise<> DelayAfterTick(std::vector<int>* ticks, const int* tick) {
  co_await Timeline::SkipFrame();
  ticks->push_back(*tick);
  co_await Timeline::Delay(0.0f);
  ticks->push_back(*tick);
}

TEST_F(TimelineTest, DelayStartedFromATickResumedFlowCompletesAtTheNextTick) {
  std::vector<int> ticks;
  int tick = 0;
  const Promise<> flow = DelayAfterTick(&ticks, &tick);
  // Assigns the outer variable instead of declaring a new one, because the coroutine reads it
  // through its pointer. It resumes in step 1 and starts a zero delay during that tick, which
  // completes in step 2 and not within step 1.
  for (tick = 1; tick <= 3; ++tick) Step();
  EXPECT_EQ(ticks, (std::vector<int>{1, 2}));
  EXPECT_TRUE(flow.IsCompleted());
}

TEST_F(TimelineTest, TimeScaleZeroStopsScaledDelaysOnly) {
  engine::Time::SetTimeScale(0.0);
  const Promise<> scaled = Timeline::Delay(0.1f);
  const Promise<> unscaled = Timeline::Delay(0.1f, true);
  const Promise<> frames = Timeline::SkipFrames(5);
  Step(60);
  EXPECT_FALSE(scaled.IsCompleted());
  EXPECT_TRUE(unscaled.IsCompleted());
  EXPECT_TRUE(frames.IsCompleted());
  engine::Time::SetTimeScale(1.0);
  // The scaled delay was held up, not lost: it finishes once the time scale is back at 1.
  EXPECT_NE(TickOn(scaled), 0);
}

TEST_F(TimelineTest, LateAndFixedPostsRunAtTheirNextTicks) {
  std::vector<std::string> log;
  Timeline::Post(TimeLineUpdateMode::Default, engine::Lambda([&] {
                   log.push_back("update");
                   Timeline::Post(TimeLineUpdateMode::Late,
                                  engine::Lambda([&] { log.push_back("late"); }));
                 }));
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"update", "late"}));  // the same frame, after the update

  bool fixed = false;
  Timeline::Post<int>(TimeLineUpdateMode::Fixed, engine::Lambda([&](int) { fixed = true; }), 1);
  // Frames of 1/60 s are shorter than a physics step, so a single frame may pass without one;
  // three are enough.
  for (int frame = 0; frame < 3 && !fixed; ++frame) Step();  // a physics step comes every 0.02 s
  EXPECT_TRUE(fixed);
}

TEST_F(TimelineTest, PostWithAnUnknownModeThrowsNamingTheParameter) {
  // Written out instead of using EXPECT_THROW because the message is checked too: it must contain
  // the parameter's name and the rejected value.
  try {
    Timeline::Post(static_cast<TimeLineUpdateMode>(7), engine::Lambda([] {}));
    ADD_FAILURE();
  } catch (const std::out_of_range& error) {
    EXPECT_NE(std::string(error.what()).find("mode"), std::string::npos);
    EXPECT_NE(std::string(error.what()).find('7'), std::string::npos);
  }
}

Promise<> AfterDelay(std::vector<std::string>* log) {
  co_await Timeline::Delay(0.1f);
  log->push_back("delayed method resumed");
}
Promise<> AwaitMethod(Promise<> method, std::vector<std::string>* log) {
  co_await method;
  log->push_back("awaiter resumed");
}

TEST_F(TimelineTest, TerminatedDelayMethodDoesNotResumeWhenTheTimeComes) {
  std::vector<std::string> log;
  const Promise<> method = AfterDelay(&log);
  // The returned promise is dropped, but the flow lives on and is waiting on the method when
  // Terminate is called.
  AwaitMethod(method, &log);
  // The awaiter is resumed inside this call, before any Step, while the terminated body never gets
  // past its own co_await, even after 30 steps take it well beyond its 0.1 s.
  method.Terminate();
  EXPECT_EQ(log, (std::vector<std::string>{"awaiter resumed"}));
  Step(30);
  EXPECT_EQ(log.size(), 1u);
}

// A method awaiting the timeline waits in its own frame; once its terminated wait comes due it can
// never resume, and it goes at the next safe point.
TEST_F(TimelineTest, ATerminatedFrameWaitIsCollectedOnceItComesDue) {
  std::vector<std::string> log;
  const Promise<> method = AfterDelay(&log);
  EXPECT_EQ(PromiseRuntime::LiveFrameCount(), 1u);  // no frame for the wait itself
  method.Terminate();
  Step(3);
  EXPECT_EQ(PromiseRuntime::LiveFrameCount(), 1u) << "still on the timeline";
  // The wait comes due on the seventh step (7 * 1092 units exceed 0.1 s), which falls in this
  // second batch: 3 + 6 = 9.
  Step(6);  // 0.1 s have passed
  EXPECT_EQ(PromiseRuntime::LiveFrameCount(), 0u);
  EXPECT_TRUE(log.empty());
}

// The label is taken by value so that the coroutine frame owns it; a reference to the caller's
// temporary would dangle after the first suspension.
Promise<> SkipThenNote(std::vector<std::string>* log, std::string label) {
  co_await Timeline::SkipFrame();
  log->push_back(label);
}

// Frames that wait on the timeline may go while it ticks (here every suspended flow is destroyed
// by an entry that runs between them): the tick skips what went and goes on with the rest.
TEST_F(TimelineTest, WaitsThatGoDuringATickAreSkipped) {
  std::vector<std::string> log;
  SkipThenNote(&log, "first");
  Timeline::Post(TimeLineUpdateMode::Default, engine::Lambda([&] {
                   log.push_back("posted");
                   PromiseRuntime::DestroySuspendedFlows();
                 }));
  SkipThenNote(&log, "last");
  Step();
  // Entries run newest first: "last" resumes and finishes, then the posted callback destroys the
  // flow still waiting, so "first" is never logged.
  EXPECT_EQ(log, (std::vector<std::string>{"last", "posted"}));
  EXPECT_EQ(Timeline::Service().timelineUpdate().EntryCount(), 0u);
  EXPECT_EQ(PromiseRuntime::LiveFrameCount(), 0u);
}

TEST_F(TimelineTest, TheServiceLivesOnOnePersistentObjectAcrossSceneLoads) {
  const Promise<> wait = Timeline::Delay(0.5f);
  Step(10);
  engine::World::OpenSingle("Next");
  TimelineService& service = Timeline::Service();
  EXPECT_EQ(service.sceneObject().name(), "GlobalTimeline");
  EXPECT_EQ(&service.sceneObject().scene(), &engine::World::persistentScene());
  EXPECT_EQ(&Timeline::Service(), &service);
  // Half a second takes 31 steps and 10 had passed before the load, which leaves 21.
  EXPECT_EQ(TickOn(wait), 21);  // the clock was not reset by the load
}

TEST_F(TimelineTest, TickerRaisesOnceAfterItsTimeout) {
  Ticker ticker;
  int ticks = 0;
  ticker.onTick += engine::Lambda([&](Ticker& sender, const TickerEventArgs&) {
    EXPECT_EQ(&sender, &ticker);
    ++ticks;
  });
  ticker.UpdateTick(5.0f);  // not started: nothing
  ticker.StartTick();
  // Elapsed time adds up across calls. At exactly 1.0 nothing is raised; the next 0.1 goes past
  // the timeout and raises the event, and the 5.0 after that does not raise it again.
  ticker.UpdateTick(1.0f);  // not strictly more than the timeout
  EXPECT_EQ(ticks, 0);
  ticker.UpdateTick(0.1f);
  ticker.UpdateTick(5.0f);
  EXPECT_EQ(ticks, 1);
  EXPECT_TRUE(ticker.complete());
  // Cancelling clears both the started and the complete state.
  ticker.Cancel();
  EXPECT_FALSE(ticker.complete() || ticker.started());
}

}  // namespace
}  // namespace Zarn::Core::Asyncs
