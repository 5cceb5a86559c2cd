/*
 * Drives AsyncAwaiter, and the awaiters an AsyncState hands out, through small coroutines. A
 * coroutine suspends at its co_await, a Complete or a state's report posts its continuation to the
 * main thread context, and Drain runs it there. The tests therefore look at the fixture's shared
 * _log twice: untouched after the completion, filled after the drain. The later tests follow the
 * other ways out of a wait: termination, a state destroyed before it reports, and a state that was
 * complete before the await.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/main_thread_context.h"
#include "framework/async/async_awaiter.h"
#include "framework/async/async_state.h"
#include "framework/async/async_state_awaiter.h"
#include "planner_test_support.h"

namespace Zarn::Core::Asyncs {
namespace {

using testing::AwaitState;
using testing::PlannerTest;

class AsyncAwaiterTest : public PlannerTest {
 protected:
  // Runs the posted work at once, without a frame, and returns how many items ran, so a test can
  // tell a continuation posted once (1) from none posted (0).
  static std::size_t Drain() { return engine::MainThreadContext::Current().Drain(); }
};

// The shared pointer is a by-value parameter, so the suspended frame holds its own reference to
// the awaiter. The log is a bare pointer and must outlive the frame.
Promise<int> AwaitValue(std::shared_ptr<AsyncAwaiter<int>> awaiter, std::vector<std::string>* log) {
  const int value = co_await awaiter;
  log->push_back("resumed " + std::to_string(value));
  co_return value;
}

TEST_F(AsyncAwaiterTest, CompletionPostsTheContinuationAndASecondCompleteFails) {
  const auto awaiter = std::make_shared<AsyncAwaiter<int>>();
  EXPECT_EQ(awaiter->GetResult(), 0);  // the default before completion
  // The coroutine starts eagerly and reaches its co_await inside this call, so the continuation is
  // registered before Complete runs.
  const Promise<int> flow = AwaitValue(awaiter, &_log);
  awaiter->Complete(5);
  EXPECT_TRUE(_log.empty());  // never inside Complete
  try {
    awaiter->Complete(6);
    FAIL() << "a second Complete must throw";
  } catch (const AsyncAwaiterCompletedError& error) {
    EXPECT_STREQ(error.what(), "AsyncAwaiter already completed.");
  }
  EXPECT_EQ(Drain(), 1u);  // one continuation posted, the first result kept
  EXPECT_EQ(_log, std::vector<std::string>{"resumed 5"});
  EXPECT_EQ(flow.GetAwaiter().GetResult(), 5);
  // An awaiter is its own awaiter: the same object comes back, not a wrapper around it.
  EXPECT_EQ(awaiter->GetAwaiter(), awaiter);

  // Already complete: a method that awaits now goes on at once.
  const Promise<int> late = AwaitValue(awaiter, &_log);
  // There is no Drain before this check, so the co_await cannot have suspended; a posted
  // continuation would leave the promise open here.
  EXPECT_TRUE(late.IsCompleted());
}

TEST_F(AsyncAwaiterTest, OnlyTheLastRegisteredContinuationRuns) {
  const auto awaiter = std::make_shared<AsyncAwaiter<>>();
  // An awaiter has room for one continuation and the next registration replaces it. Several
  // methods waiting for one event therefore need an awaiter each, which is what a state gives
  // them.
  awaiter->OnCompleted(engine::Lambda([this] { _log.push_back("first"); }));
  awaiter->OnCompleted(engine::Lambda([this] { _log.push_back("second"); }));
  awaiter->Complete();
  Drain();
  EXPECT_EQ(_log, std::vector<std::string>{"second"});
}

// A state that reports when told, as the planner would.
struct ManualState final : AsyncState {
  // Counts the requests. Terminate reports nothing by itself, so the test decides separately when
  // the terminated state ends.
  int terminations = 0;
  void Update() override {}
  void Terminate() override { ++terminations; }
};

TEST_F(AsyncAwaiterTest, EveryMethodAwaitingAStateResumesAfterItsReport) {
  const auto state = std::make_shared<ManualState>();
  const Promise<> first = AwaitState(state, &_log, "first");
  const Promise<> second = AwaitState(state, &_log, "second");
  EXPECT_EQ(state->onComplete.Count(), 2u);
  // Both handlers unhook themselves while this event is being raised, so the list shrinks from 2
  // to 0 during the call and the second handler must still be reached.
  state->ReportComplete();
  EXPECT_EQ(state->onComplete.Count(), 0u);  // each awaiter unhooked itself at its completion
  EXPECT_EQ(state->onTerminate.Count(), 0u);
  EXPECT_TRUE(_log.empty());
  Drain();
  EXPECT_EQ(_log, (std::vector<std::string>{"first", "second"}));
  state->ReportComplete();  // a second report reaches nobody
  state->ReportTerminate();
  EXPECT_EQ(Drain(), 0u);

  // A terminate report completes a fresh awaiter just the same.
  const Promise<bool> viaTerminate = testing::AwaitStateResult(state);
  state->ReportTerminate();
  Drain();
  EXPECT_TRUE(viaTerminate.IsCompleted());
  EXPECT_TRUE(viaTerminate.GetAwaiter().GetResult());  // VoidTaskResult::Empty
}

TEST_F(AsyncAwaiterTest, TerminatingTheMethodTerminatesTheStateAndItResumesOnTheReport) {
  const auto state = std::make_shared<ManualState>();
  const Promise<> flow = AwaitState(state, &_log, "resumed");
  // The request travels from the promise through the awaiter it waits on to the state's Terminate.
  // The coroutine frame stays suspended.
  flow.Terminate();
  EXPECT_EQ(state->terminations, 1);
  EXPECT_TRUE(flow.IsCompleted());  // the promise counts as completed at once
  Drain();
  EXPECT_TRUE(_log.empty());
  state->ReportComplete();  // the terminated state ends and reports
  Drain();
  // The body runs on past its co_await although its promise already counts as completed: code
  // after an await still executes in a terminated method.
  EXPECT_EQ(_log, std::vector<std::string>{"resumed"});
}

// Takes the awaiter and not the state, because a state held in the frame would stay alive and the
// reset in the test below would not destroy it.
Promise<> AwaitAwaiter(std::shared_ptr<AsyncStateAwaiter> awaiter, std::vector<std::string>* log) {
  co_await awaiter;
  log->push_back("resumed");
}

TEST_F(AsyncAwaiterTest, AStateGoneUnreportedLetsItsWaitingMethodGo) {
  auto state = std::make_shared<ManualState>();
  const Promise<> flow = AwaitAwaiter(state->GetAwaiter(), &_log);  // the flow holds no state
  EXPECT_EQ(PromiseRuntime::LiveFrameCount(), 1u);
  // Drops the last reference to the state. Its awaiter and the stored continuation go with it,
  // which destroys the suspended frame without resuming it: live frames fall from 1 to 0 with no
  // drain.
  state.reset();
  EXPECT_EQ(PromiseRuntime::LiveFrameCount(), 0u);
  EXPECT_TRUE(_log.empty());
  EXPECT_FALSE(flow.IsCompleted());
}

TEST_F(AsyncAwaiterTest, AnAlreadyCompleteStateDoesNotHoldItsAwaiter) {
  const auto state = AsyncState::Empty();
  // One update completes the empty state before anything awaits it, so the flow below neither
  // suspends nor hooks a handler.
  state->Update();
  const Promise<> flow = AwaitState(state, &_log, "went on");
  EXPECT_TRUE(flow.IsCompleted());
  EXPECT_EQ(_log, std::vector<std::string>{"went on"});
  EXPECT_EQ(state->onComplete.Count(), 0u);
}

}  // namespace
}  // namespace Zarn::Core::Asyncs
