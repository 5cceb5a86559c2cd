/*
 * Exercises the two ways a coroutine can wait on a tween, through a promise or through an awaiter,
 * and the planner steps that run one. Tweens animate the fixture's floats, callbacks and flows
 * append to a shared log, and stepping frames drives both, so the order of log entries shows when
 * a flow resumed. A promise resumes its flow inside the tween's own callback, while a directly
 * awaited tween resumes it on a later step. Terminating a waiting flow kills the tween in both
 * cases.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/main_thread_context.h"
#include "engine/tween/tweens.h"
#include "framework/async/planner.h"
#include "framework/async/tween_extension.h"
#include "framework/async/tween_promise_extension.h"
#include "planner_test_support.h"

namespace Zarn::Core::Asyncs {
namespace {

class TweenBridgeTest : public testing::PlannerTest {
 protected:
  // The tween keeps the raw `target` pointer in both lambdas, so the float must outlive it;
  // fixture members do. Linear easing keeps progress proportional to time.
  engine::TweenHandle FloatTo(float* target, float end, double duration) {
    return engine::Tweens::To<float>([target] { return *target; },
                                     [target](const float& x) { *target = x; }, end, duration)
        .SetEase(engine::Ease::Linear);
  }
  float _value = 0.0f;
  float _other = 0.0f;
};

// The promise is taken by value so the coroutine frame owns its copy while suspended. `log` stays
// a raw pointer and must outlive the flow.
Promise<> AwaitPromise(Promise<> promise, std::vector<std::string>* log) {
  co_await promise;
  log->push_back("flow resumed");
}

Promise<> AwaitTweenDirectly(engine::TweenHandle tween, std::vector<std::string>* log) {
  // A local in the coroutine frame, so the awaiter stays owned for as long as the flow is
  // suspended on it.
  const std::shared_ptr<TweenAwaiter> awaiter = TweenExtensions::GetAwaiter(tween);
  co_await awaiter;
  log->push_back("flow resumed");
}

TEST_F(TweenBridgeTest, ToPromiseCompletesOnceAfterTheGamesCallbacksAndResumesInsideThem) {
  engine::TweenHandle tween = FloatTo(&_value, 1.0f, 0.25).SetAutoKill(false);
  tween.OnComplete([this] { _log.push_back("game complete"); });
  // Converted between the two OnComplete registrations on purpose: the flow's log entry must land
  // between theirs.
  const Promise<> promise = TweenPromiseExtension::ToPromise(tween);
  int finishes = 0;
  promise.finish() += engine::Lambda([&finishes](Promise<>) { ++finishes; });
  const Promise<> flow = AwaitPromise(promise, &_log);
  tween.OnComplete([this] { _log.push_back("game complete added later"); });
  ASSERT_TRUE(StepUntil([&] { return !_log.empty(); }));
  EXPECT_EQ(_log, (std::vector<std::string>{"game complete", "flow resumed",
                                            "game complete added later"}));
  tween.Kill();  // completed, then killed: the bridge is gone already
  Step();
  EXPECT_EQ(finishes, 1);
  EXPECT_EQ(_value, 1.0f);
}

TEST_F(TweenBridgeTest, ATweenKilledByGameCodeCompletesItsPromise) {
  engine::TweenHandle tween = FloatTo(&_value, 1.0f, 1.0);
  const Promise<> flow = AwaitPromise(TweenPromiseExtension::ToPromise(tween), &_log);
  Step(5);
  engine::Tweens::KillAll();
  // Checked without another Step, so the flow must have resumed during KillAll itself.
  EXPECT_EQ(_log, std::vector<std::string>{"flow resumed"});
  EXPECT_TRUE(flow.IsCompleted());
  EXPECT_LT(_value, 1.0f);
}

TEST_F(TweenBridgeTest, TerminatingAFlowOnToPromiseKillsTheTweenAndItsIdAndTheFlowNeverResumes) {
  engine::TweenHandle tween = FloatTo(&_value, 1.0f, 1.0).SetId("jump");
  // Nobody awaits this tween; it shares only the id, which is enough for the termination to kill
  // it too.
  engine::TweenHandle sibling = FloatTo(&_other, 1.0f, 1.0).SetId("jump");
  tween.OnComplete([this] { _log.push_back("tween completed"); });
  sibling.OnComplete([this] { _log.push_back("sibling completed"); });
  const Promise<> flow = AwaitPromise(TweenPromiseExtension::ToPromise(tween), &_log);
  Step(10);
  const float stoppedAt = _value;
  flow.Terminate();
  EXPECT_FALSE(tween.IsActive());
  EXPECT_FALSE(sibling.IsActive());
  // At 60 frames a second, 10 + 100 steps pass the 1 s duration, so a surviving tween would have
  // completed and logged.
  Step(100);
  EXPECT_TRUE(_log.empty());
  EXPECT_EQ(_value, stoppedAt);                     // stopped where it was
  EXPECT_EQ(PromiseRuntime::LiveFrameCount(), 0u);  // the flow's frame went with its wait
}

TEST_F(TweenBridgeTest, ADirectlyAwaitedTweenResumesItsFlowOnALaterPass) {
  engine::TweenHandle tween = FloatTo(&_value, 1.0f, 0.25);
  tween.OnComplete([this] { _log.push_back("tween completed"); });
  const Promise<> flow = AwaitTweenDirectly(tween, &_log);
  ASSERT_TRUE(StepUntil([&] { return !_log.empty(); }));
  EXPECT_EQ(_log, std::vector<std::string>{"tween completed"});  // posted, not inside the callback
  Step();
  EXPECT_EQ(_log, (std::vector<std::string>{"tween completed", "flow resumed"}));

  // Killed by game code: the wait ends too, and the flow goes on.
  _log.clear();
  engine::TweenHandle killed = FloatTo(&_other, 1.0f, 1.0);
  const Promise<> second = AwaitTweenDirectly(killed, &_log);
  Step(3);
  // Killed after 3 steps of a 1 s tween; the flow resumes on the following Step, as after a
  // completion.
  killed.Kill();
  Step();
  EXPECT_EQ(_log, std::vector<std::string>{"flow resumed"});

  // Already gone when awaited: no wait at all.
  _log.clear();
  const Promise<> third = AwaitTweenDirectly(killed, &_log);
  // No Step comes before this check: the coroutine ran to its end within the call.
  EXPECT_EQ(_log, std::vector<std::string>{"flow resumed"});
  EXPECT_TRUE(TweenPromiseExtension::ToPromise(killed).IsCompleted());
}

TEST_F(TweenBridgeTest, TerminatingAFlowOnADirectlyAwaitedTweenKillsItAndTheFlowNeverResumes) {
  // Same rule as with the text id, here with an integer one.
  engine::TweenHandle tween = FloatTo(&_value, 1.0f, 1.0).SetId(7);
  engine::TweenHandle sibling = FloatTo(&_other, 1.0f, 1.0).SetId(7);
  tween.OnComplete([this] { _log.push_back("tween completed"); });
  const Promise<> flow = AwaitTweenDirectly(tween, &_log);
  Step(5);
  flow.Terminate();
  EXPECT_FALSE(tween.IsActive());
  EXPECT_FALSE(sibling.IsActive());
  // Read before any further Step, so the frame must be released by Terminate itself.
  EXPECT_EQ(PromiseRuntime::LiveFrameCount(), 0u);
  Step(100);
  EXPECT_TRUE(_log.empty());
}

TEST_F(TweenBridgeTest, ForgetWaitsWithNobodyWaitingAndLeavesNothingBehind) {
  engine::TweenHandle tween = FloatTo(&_value, 1.0f, 0.25);
  TweenPromiseExtension::Forget(tween);
  // The wait is itself one live coroutine frame, although the caller holds no promise for it.
  EXPECT_EQ(PromiseRuntime::LiveFrameCount(), 1u);
  ASSERT_TRUE(StepUntil([&] { return PromiseRuntime::LiveFrameCount() == 0; }));
  EXPECT_EQ(_value, 1.0f);
}

TEST_F(TweenBridgeTest, TweenStepsRunTheirTweenAndStopItWhenTheChainIsTerminated) {
  int made = 0;
  // The factory receives the trailing 2.0f as `end`, and runs only when its step begins. The
  // timeout lasts about 6 frames, so `made` is still 0 after 3.
  const auto chain = TweenExtension::AddTween<float>(
      Planner::Chain()->AddTimeout(0.1f),
      [this, &made](float end) {
        ++made;
        return FloatTo(&_value, end, 0.25);
      },
      2.0f);
  chain->onComplete += engine::Lambda([this] { _log.push_back("chain ended"); });
  Step(3);
  EXPECT_EQ(made, 0);  // its step has not started
  ASSERT_TRUE(StepUntil([&] { return !_log.empty(); }));
  EXPECT_EQ(made, 1);
  EXPECT_EQ(_value, 2.0f);

  // Terminated mid-way: the tween (no id) stops where it is, without completing.
  _log.clear();
  _value = 0.0f;
  bool completed = false;
  // Declared outside the factory so the test can reach the tween that the chain creates later.
  engine::TweenHandle running;
  const auto second = TweenExtension::AddTween(Planner::Chain(), [&] {
    running = FloatTo(&_value, 1.0f, 1.0);
    running.OnComplete([&completed] { completed = true; });
    return running;
  });
  Step(5);
  ASSERT_TRUE(running.IsPlaying());
  second->Terminate();
  EXPECT_FALSE(running.IsActive());
  Step(100);
  EXPECT_FALSE(completed);
}

}  // namespace
}  // namespace Zarn::Core::Asyncs
