/*
 * Checks what happens to a promise when it is completed, failed, terminated or reached by another
 * promise's termination, and what its waiters then see. A table test first puts an untyped and a
 * typed promise into a chosen state, applies one operation and compares events, flags and result
 * with a row. The later tests use small coroutines that append to a log or bump a counter after
 * their await, so the order of resumption can be read afterwards. Those coroutines run up to their
 * first await when called, so a waiter is already registered by the time the test completes the
 * promise.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/log.h"
#include "engine/log/log_capture.h"
#include "engine/runtime/main_thread_context.h"
#include "framework/async/promise.h"
#include "framework/async/promise_cancellation_token.h"
#include "framework/async/promise_completion_source.h"
#include "framework/async/testing/async_test.h"

namespace Zarn::Core::Asyncs {
namespace {

using testing::AsyncTest;
using testing::MakeError;
using testing::RecordingListener;
using testing::TestError;

// --- The state and operation table --------------------------------------------------------------

enum class State { Pending, Completed, Failed, Marked, Terminated };
// Cascade is the awaiter's OnTerminatePromise called directly, as when termination arrives from a
// waiting flow. Unlike Terminate, it marks the promise without completing it or running its
// continuations.
enum class Operation { SetResult, SetException, Terminate, Cascade };

// What an operation does to an untyped and a typed promise in a given state. `typedResult` is the
// value GetResult returns, or empty when GetResult throws `thrown`.
struct Row {
  State state;
  Operation operation;
  // Finish events raised by the operation alone, counted on the untyped promise only; those raised
  // while entering the state are not included.
  int finishes;
  bool continuationRuns;
  int terminates;  // the terminate event, and the cascade reaching the promise's listener
  bool completedAfter;
  bool terminatedAfter;
  std::optional<int> typedResult;
  // Expected what() text, telling the exception stored on entry ("first") from the one the
  // operation sets ("second"). It is null in rows that have a typedResult.
  const char* thrown;
};

// The array is indexed by the enumerator's value, so its order must match the declaration of
// State.
std::string Name(State state) {
  static const char* const names[] = {"Pending", "Completed", "Failed", "Marked", "Terminated"};
  return names[static_cast<int>(state)];
}
std::string Name(Operation operation) {
  static const char* const names[] = {"SetResult", "SetException", "Terminate", "Cascade"};
  return names[static_cast<int>(operation)];
}

// Brings a fresh promise into the given state. The typed value 1 differs from both the default 0
// and the 7 that Apply sets, so a row's result shows which write survived.
template <class P>
void Enter(const P& promise, State state) {
  switch (state) {
    case State::Pending:
      break;
    case State::Completed:
      if constexpr (std::is_same_v<P, Promise<>>)
        promise.SetResult();
      else
        promise.SetResult(1);
      break;
    case State::Failed:
      promise.SetException(MakeError("first"));
      break;
    // Terminated but not completed: the Pending x Cascade row expects exactly these two flags.
    case State::Marked:
      promise.GetAwaiter().OnTerminatePromise();
      break;
    case State::Terminated:
      promise.Terminate();
      break;
  }
}

// Performs the operation under test with a value and message that Enter does not use, so a kept
// result can be told from a replaced one.
template <class P>
void Apply(const P& promise, Operation operation) {
  switch (operation) {
    case Operation::SetResult:
      if constexpr (std::is_same_v<P, Promise<>>)
        promise.SetResult();
      else
        promise.SetResult(7);
      break;
    case Operation::SetException:
      promise.SetException(MakeError("second"));
      break;
    case Operation::Terminate:
      promise.Terminate();
      break;
    case Operation::Cascade:
      promise.GetAwaiter().OnTerminatePromise();
      break;
  }
}

class PromiseStateTableTest : public AsyncTest {};

TEST_F(PromiseStateTableTest, EachOperationInEachState) {
  using enum State;
  using enum Operation;
  // Five states by four operations. For example, Failed x SetResult raises finish and runs the
  // continuation, yet GetResult still throws "first", while SetException replaces the stored
  // error. Completed x Cascade keeps the entry value 1, but Completed x Terminate resets it to 0.
  // A terminated promise ignores SetResult but still accepts SetException.
  const std::vector<Row> rows = {
      // state       operation     fin  cont   term  done   term'  result        thrown
      {Pending, SetResult, 1, true, 0, true, false, 7, nullptr},
      {Completed, SetResult, 1, true, 0, true, false, 7, nullptr},
      {Failed, SetResult, 1, true, 0, true, false, std::nullopt, "first"},
      {Marked, SetResult, 0, false, 0, false, true, 0, nullptr},
      {Terminated, SetResult, 0, false, 0, true, true, 0, nullptr},

      {Pending, SetException, 1, true, 0, true, false, std::nullopt, "second"},
      {Completed, SetException, 1, true, 0, true, false, std::nullopt, "second"},
      {Failed, SetException, 1, true, 0, true, false, std::nullopt, "second"},
      {Marked, SetException, 1, true, 0, true, true, std::nullopt, "second"},
      {Terminated, SetException, 1, true, 0, true, true, std::nullopt, "second"},

      {Pending, Terminate, 1, true, 1, true, true, 0, nullptr},
      {Completed, Terminate, 1, true, 1, true, true, 0, nullptr},
      {Failed, Terminate, 1, true, 1, true, true, std::nullopt, "first"},
      {Marked, Terminate, 1, true, 1, true, true, 0, nullptr},
      {Terminated, Terminate, 1, true, 1, true, true, 0, nullptr},

      {Pending, Cascade, 0, false, 1, false, true, 0, nullptr},
      {Completed, Cascade, 0, false, 1, true, true, 1, nullptr},
      {Failed, Cascade, 0, false, 1, true, true, std::nullopt, "first"},
      {Marked, Cascade, 0, false, 1, false, true, 0, nullptr},
      {Terminated, Cascade, 0, false, 1, true, true, 0, nullptr},
  };

  for (const Row& row : rows) {
    SCOPED_TRACE(Name(row.state) + " x " + Name(row.operation));
    const Promise<> untyped = Promise<>::Create();
    const Promise<int> typed = Promise<int>::Create();
    auto untypedListener = std::make_shared<RecordingListener>();
    auto typedListener = std::make_shared<RecordingListener>();
    untyped.AddTerminateListener(untypedListener);
    typed.AddTerminateListener(typedListener);
    // Enter comes before the handlers below are subscribed, so completing or terminating the
    // promise here does not disturb the counts.
    Enter(untyped, row.state);
    Enter(typed, row.state);

    int finishes = 0, untypedTerminates = 0, typedTerminates = 0;
    bool untypedContinued = false, typedContinued = false;
    untyped.finish() += engine::Lambda([&](Promise<>) { ++finishes; });
    untyped.terminate() += engine::Lambda([&] { ++untypedTerminates; });
    typed.terminate() += engine::Lambda([&] { ++typedTerminates; });
    // Registering on an already completed promise must only store the continuation: Completed x
    // Cascade expects that it has not run.
    untyped.GetAwaiter().OnCompleted(engine::Lambda([&] { untypedContinued = true; }));
    typed.GetAwaiter().OnCompleted(engine::Lambda([&] { typedContinued = true; }));
    // The listeners were attached before Enter, and entering Marked or Terminated has already
    // notified them. Without this reset those rows would count two terminations instead of one.
    untypedListener->terminations = typedListener->terminations = 0;

    Apply(untyped, row.operation);
    Apply(typed, row.operation);

    EXPECT_EQ(finishes, row.finishes);
    EXPECT_EQ(untypedContinued, row.continuationRuns);
    EXPECT_EQ(typedContinued, row.continuationRuns);
    EXPECT_EQ(untypedTerminates, row.terminates);
    EXPECT_EQ(typedTerminates, row.terminates);
    EXPECT_EQ(untypedListener->terminations, row.terminates);
    EXPECT_EQ(typedListener->terminations, row.terminates);
    EXPECT_EQ(untyped.IsCompleted(), row.completedAfter);
    EXPECT_EQ(typed.IsCompleted(), row.completedAfter);
    EXPECT_EQ(untyped.IsTerminated(), row.terminatedAfter);
    EXPECT_EQ(typed.IsTerminated(), row.terminatedAfter);
    // Tests whether a value is present, not whether it is nonzero, so rows expecting the default 0
    // take this branch as well.
    if (row.typedResult) {
      EXPECT_EQ(typed.GetAwaiter().GetResult(), *row.typedResult);
      EXPECT_NO_THROW(untyped.GetAwaiter().GetResult());
    } else {
      // Both kinds of promise must fail with the same message, so the two getters share one check.
      for (auto get : {std::function<void()>([&] { typed.GetAwaiter().GetResult(); }),
                       std::function<void()>([&] { untyped.GetAwaiter().GetResult(); })}) {
        try {
          get();
          ADD_FAILURE() << "GetResult did not throw";
        } catch (const TestError& error) {
          EXPECT_STREQ(error.what(), row.thrown);
        }
      }
    }
  }
}

// --- Completion, continuations and failure ------------------------------------------------------

class PromiseCoreTest : public AsyncTest {};

// The handle and the name are taken by value because the coroutine frame needs its own copies
// after suspending. The log is only pointed to and must outlive the flow.
Promise<> AwaitAndLog(Promise<> promise, std::vector<std::string>* log, std::string name) {
  co_await promise;
  log->push_back(name);
}

Promise<> AwaitTypedAndLog(Promise<int> promise, std::vector<std::string>* log, std::string name) {
  const int value = co_await promise;
  log->push_back(name + "=" + std::to_string(value));
}

// An untyped promise keeps a list of continuations and raises finish before running them in the
// order they were registered.
TEST_F(PromiseCoreTest, UntypedResumesEveryWaiterInOrderAfterOneFinish) {
  std::vector<std::string> log;
  const Promise<> promise = Promise<>::Create();
  promise.finish() += engine::Lambda([&](Promise<> finished) {
    EXPECT_TRUE(finished == promise);
    log.push_back("finish");
  });
  AwaitAndLog(promise, &log, "first");
  AwaitAndLog(promise, &log, "second");
  promise.SetResult();
  EXPECT_EQ(log, (std::vector<std::string>{"finish", "first", "second"}));
}

// A typed promise has room for one continuation, so the second await replaces the first, and
// "first" never reaches the log.
TEST_F(PromiseCoreTest, TypedResumesOnlyTheLastWaiter) {
  std::vector<std::string> log;
  const Promise<int> promise = Promise<int>::Create();
  AwaitTypedAndLog(promise, &log, "first");
  AwaitTypedAndLog(promise, &log, "second");
  // The first waiter lost its continuation: nothing can resume it, so its frame is gone already.
  EXPECT_EQ(PromiseRuntime::LiveFrameCount(), 1u);
  promise.SetResult(3);
  EXPECT_EQ(log, (std::vector<std::string>{"second=3"}));
}

// Continuations are used up by the first completion, while finish handlers stay subscribed and run
// on both.
TEST_F(PromiseCoreTest, SecondSetResultRaisesFinishAgainButRunsNoOldContinuation) {
  const Promise<> promise = Promise<>::Create();
  int finishes = 0, continued = 0;
  promise.finish() += engine::Lambda([&](Promise<>) { ++finishes; });
  promise.GetAwaiter().OnCompleted(engine::Lambda([&] { ++continued; }));
  promise.SetResult();
  promise.SetResult();
  EXPECT_EQ(finishes, 2);
  EXPECT_EQ(continued, 1);
}

// Finish handlers run before continuations, so the exception leaves SetResult while the
// continuation is still stored.
TEST_F(PromiseCoreTest, ThrowingFinishHandlerKeepsTheContinuationForTheNextCompletion) {
  const Promise<> promise = Promise<>::Create();
  bool throwNow = true;
  int continued = 0;
  promise.finish() += engine::Lambda([&](Promise<>) {
    // The exchange returns true once and then false, so only the first completion throws.
    if (std::exchange(throwNow, false)) throw TestError("finish");
  });
  promise.GetAwaiter().OnCompleted(engine::Lambda([&] { ++continued; }));
  EXPECT_THROW(promise.SetResult(), TestError);
  EXPECT_EQ(continued, 0);
  promise.SetResult();
  EXPECT_EQ(continued, 1);
}

// Terminate marks the promise, then notifies listeners in the order they were added, and completes
// it last. An exception from the first listener therefore skips the second and leaves the promise
// marked but pending.
TEST_F(PromiseCoreTest, ThrowingListenerStopsTheCascadeAndLeavesThePromiseIncomplete) {
  struct Throwing final : ITerminatePromiseListener {
    bool IsCompleted() const override { return false; }
    void OnTerminatePromise() override { throw TestError("listener"); }
  };
  const Promise<> promise = Promise<>::Create();
  auto throwing = std::make_shared<Throwing>();
  auto after = std::make_shared<RecordingListener>();
  promise.AddTerminateListener(throwing);
  promise.AddTerminateListener(after);
  EXPECT_THROW(promise.Terminate(), TestError);
  EXPECT_EQ(after->terminations, 0);
  EXPECT_TRUE(promise.IsTerminated());
  EXPECT_FALSE(promise.IsCompleted());
}

TEST_F(PromiseCoreTest, FailedGetResultThrowsTheSameObjectEveryTime) {
  const Promise<int> promise = Promise<int>::Create();
  promise.SetException(MakeError("boom"));
  // Kept only to compare addresses between the two attempts; it is never dereferenced.
  const void* first = nullptr;
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      promise.GetAwaiter().GetResult();
      ADD_FAILURE();
    } catch (const TestError& error) {
      if (first == nullptr) first = &error;
      EXPECT_EQ(first, &error);
    }
  }
}

// GetResult neither waits nor throws on a pending promise, so a default value alone does not prove
// completion.
TEST_F(PromiseCoreTest, PendingGetResultReturnsTheDefaultAtOnce) {
  EXPECT_EQ(Promise<int>::Create().GetAwaiter().GetResult(), 0);
  EXPECT_NO_THROW(Promise<>::Create().GetAwaiter().GetResult());
}

TEST_F(PromiseCoreTest, EmptyHandleThrowsInsteadOfCrashing) {
  const Promise<> none;
  EXPECT_FALSE(none);
  EXPECT_THROW(none.SetResult(), NullPromiseError);
}

// Completed listeners stand on both sides of the pending one, so removal must keep the right entry
// and not just trim one end. The first call covers the empty list.
TEST_F(PromiseCoreTest, RemoveCompleteListenersKeepsOnlyPendingEntries) {
  const Promise<> promise = Promise<>::Create();
  promise.RemoveCompleteListeners();
  EXPECT_EQ(promise.GetAwaiter().TerminateListenerCount(), 0u);
  auto completedA = std::make_shared<RecordingListener>(true);
  auto pending = std::make_shared<RecordingListener>(false);
  auto completedB = std::make_shared<RecordingListener>(true);
  promise.AddTerminateListener(completedA);
  promise.AddTerminateListener(pending);
  promise.AddTerminateListener(completedB);
  promise.RemoveCompleteListeners();
  EXPECT_EQ(promise.GetAwaiter().TerminateListenerCount(), 1u);
  promise.Terminate();
  EXPECT_EQ(pending->terminations, 1);
  EXPECT_EQ(completedA->terminations, 0);
}

// --- Completion sources -------------------------------------------------------------------------

Promise<> WaitOn(PromiseCompletionSource<> source, int* resumed) {
  co_await source.promise();
  ++*resumed;
}

// Waits on another flow's promise, adding a second level to the chain so that resumption can be
// seen further out.
Promise<> WaitOnWaiter(Promise<> inner, int* resumed) {
  co_await inner;
  ++*resumed;
}

// Terminating the inner flow cascades to the source's promise, which is only marked, and completes
// the inner flow's own promise, which resumes the outer flow.
TEST_F(PromiseCoreTest, TerminatingAFlowOnASourceRaisesTheSourceEventAndIgnoresTheLaterResult) {
  PromiseCompletionSource<> source;
  int sourceTerminates = 0, innerResumed = 0, outerResumed = 0;
  source.terminate() += engine::Lambda([&] { ++sourceTerminates; });
  const Promise<> inner = WaitOn(source, &innerResumed);
  WaitOnWaiter(inner, &outerResumed);

  inner.Terminate();
  EXPECT_EQ(sourceTerminates, 1);
  EXPECT_EQ(outerResumed, 1);  // resumed inside Terminate, as after a success
  // The source's promise is marked by now, so this result is dropped and the inner method stays
  // suspended, as in the Marked x SetResult row.
  source.SetResult();
  EXPECT_EQ(innerResumed, 0);
  EXPECT_FALSE(source.promise().IsCompleted());
}

TEST_F(PromiseCoreTest, SafeCompleteAndNullEmptiesTheFieldBeforeContinuationsRun) {
  std::optional<PromiseCompletionSource<>> field;
  PromiseCompletionSource<>::SafeCompleteAndNull(field);  // nothing held: nothing happens
  field.emplace();
  bool sawEmpty = false;
  // Reads the field from within the completion. A continuation may therefore store a new source in
  // the same field without having it cleared afterwards.
  field->promise().GetAwaiter().OnCompleted(engine::Lambda([&] { sawEmpty = !field.has_value(); }));
  PromiseCompletionSource<>::SafeCompleteAndNull(field);
  EXPECT_TRUE(sawEmpty);

  std::optional<PromiseCompletionSource<int>> typed{PromiseCompletionSource<int>()};
  // A separate handle is needed to read the result, because the call below empties the field.
  const Promise<int> promise = typed->promise();
  PromiseCompletionSource<int>::SafeCompleteAndNull(typed, 9);
  EXPECT_FALSE(typed);
  EXPECT_EQ(promise.GetAwaiter().GetResult(), 9);
}

// --- Tokens -------------------------------------------------------------------------------------

TEST_F(PromiseCoreTest, TokenTerminatesOnlyPromisesThatTookItSinceTheyCompleted) {
  auto token = MakeCancellationToken();
  token->Cancel();  // nobody took it: nothing happens

  const Promise<> completedBefore = Promise<>::Create().WithToken(token);
  completedBefore.SetResult();
  const Promise<> pending = Promise<>::Create().WithToken(token);
  const Promise<> none = Promise<>::Create().WithToken(nullptr);
  // Three promises were offered the token, but the first has released it and a null token
  // subscribes nothing, which leaves one.
  EXPECT_EQ(token->cancel.Count(), 1u);  // completion released the first promise's handler

  token->Cancel();
  EXPECT_FALSE(completedBefore.IsTerminated());
  EXPECT_TRUE(pending.IsTerminated() && pending.IsCompleted());
  EXPECT_FALSE(none.IsTerminated());
  EXPECT_FALSE(token->cancel.HasSubscribers());

  // A completed promise takes a token all the same, and cancelling it then terminates it.
  int finishes = 0;
  // Subscribed after the first completion, so the single finish counted below comes from the
  // termination.
  completedBefore.finish() += engine::Lambda([&](Promise<>) { ++finishes; });
  completedBefore.WithToken(token);
  token->Cancel();
  EXPECT_TRUE(completedBefore.IsTerminated());
  EXPECT_EQ(finishes, 1);
}

TEST_F(PromiseCoreTest, ReleaseUnsubscribesFromEveryTokenItTook) {
  auto first = MakeCancellationToken();
  auto second = MakeCancellationToken();
  const Promise<> promise = Promise<>::Create().WithToken(first).WithToken(second);
  const Promise<> other = Promise<>::Create().WithToken(second);
  // Terminating through the first token completes the promise, which also drops its handler on the
  // second; the count there falls from two to one.
  first->Cancel();
  EXPECT_TRUE(promise.IsTerminated());
  EXPECT_EQ(second->cancel.Count(), 1u);  // only `other`'s handler is left
  second->Cancel();
  EXPECT_TRUE(other.IsTerminated());
}

Promise<> OuterWithToken(Promise<> inner, std::vector<std::string>* log) {
  co_await inner;
  log->push_back("outer resumed");
}

// One token on a flow's promise and on the promise it awaits, taken in either order.
TEST_F(PromiseCoreTest, SharedTokenTerminatesBothInFull) {
  for (const bool outerFirst : {true, false}) {
    SCOPED_TRACE(outerFirst ? "outer took the token first" : "inner took the token first");
    std::vector<std::string> log;
    auto token = MakeCancellationToken();
    const Promise<> inner = Promise<>::Create();
    const Promise<> outer = OuterWithToken(inner, &log);
    outer.finish() += engine::Lambda([&](Promise<>) { log.push_back("outer finished"); });
    if (outerFirst) {
      outer.WithToken(token);
      inner.WithToken(token);
    } else {
      inner.WithToken(token);
      outer.WithToken(token);
    }
    // Outer first: terminating outer raises its finish, then terminating inner resumes the method.
    // The method's return sets a result on an already terminated promise, which is ignored, so
    // "outer finished" appears once.
    token->Cancel();
    // Inner first: the resumed method completes its promise, and the token's snapshot of
    // handlers still terminates it afterwards (so it finishes twice).
    const std::vector<std::string> expected =
        outerFirst ? std::vector<std::string>{"outer finished", "outer resumed"}
                   : std::vector<std::string>{"outer resumed", "outer finished", "outer finished"};
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(inner.IsCompleted() && inner.IsTerminated());
    EXPECT_TRUE(outer.IsCompleted() && outer.IsTerminated());
  }
}

// --- Yield --------------------------------------------------------------------------------------

Promise<> YieldThenLog(std::vector<std::string>* log) {
  co_await Promise<>::Yield();
  log->push_back("after yield");
}

// A yield stays pending until posted work is drained, so the flow cannot continue inside the call
// that started it. One Drain completes both this yield and the flow's own.
TEST_F(PromiseCoreTest, YieldResumesOnlyOnALaterPassOfPostedWork) {
  std::vector<std::string> log;
  const Promise<> yield = Promise<>::Yield();
  EXPECT_FALSE(yield.IsCompleted());
  YieldThenLog(&log);
  EXPECT_TRUE(log.empty());
  engine::MainThreadContext::Current().Drain();
  EXPECT_TRUE(yield.IsCompleted());
  EXPECT_EQ(log, (std::vector<std::string>{"after yield"}));
}

TEST_F(PromiseCoreTest, TerminatedYieldCompletesAtOnceAndThePostedWorkDoesNothing) {
  const Promise<> yield = Promise<>::Yield();
  int finishes = 0;
  yield.finish() += engine::Lambda([&](Promise<>) { ++finishes; });
  yield.Terminate();
  EXPECT_TRUE(yield.IsCompleted());
  EXPECT_EQ(finishes, 1);
  // The work posted by Yield is still queued after the termination; running it must not raise
  // finish a second time.
  engine::MainThreadContext::Current().Drain();
  EXPECT_EQ(finishes, 1);
  EXPECT_EQ(PromiseRuntime::LiveFrameCount(), 0u);  // the posted work held the last way back
}

TEST_F(PromiseCoreTest, HandlesMadeOrDroppedOffTheMainThreadAreRefused) {
  // The statement starts a thread, so the death test's child process runs the test binary afresh
  // instead of continuing from a fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  engine::Log::SetStderrEnabled(false);
  // The capture must exist before the statement runs, since in optimised builds the statement
  // executes in this process and its log entry is checked below.
  engine::LogCapture capture;
  // Debug builds assert; optimised builds log the mistake (the registry takes no lock).
  EXPECT_DEBUG_DEATH({ std::thread([] { const Promise<> promise = Promise<>::Create(); }).join(); },
                     "off the main thread");
#ifdef NDEBUG
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "off the main thread"));
#endif
  // This switch is static and outlives the test object, so it is turned back on for the tests that
  // follow.
  engine::Log::SetStderrEnabled(true);
}

}  // namespace
}  // namespace Zarn::Core::Asyncs
