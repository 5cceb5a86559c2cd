/*
 * Exercises coroutines that return a Promise from the call to the end of their frame: finishing
 * inside the call, suspending and resuming, failing, and being terminated from outside or from
 * within. A typical test starts a small coroutine, keeps its promise, then completes, fails or
 * terminates what the coroutine waits on, and reads a log, a counter or the listener count to see
 * what ran. Resumption happens inside SetResult, SetException or Complete, so the checks follow
 * directly and no test here drains a queue. One test also balances PromiseRuntime's live frame
 * count, which is shared by all coroutines, so it must end with no method suspended.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/async/promise.h"
#include "framework/async/promise_completion_source.h"
#include "framework/async/promise_runtime.h"
#include "framework/async/testing/async_test.h"

namespace Zarn::Core::Asyncs {
namespace {

using testing::AsyncTest;
using testing::ManualAwaiter;
using testing::TestError;

// Only terminate listeners can be awaited inside a method returning a promise.
template <class Awaited>
concept AwaitableInPromiseMethod = requires(PromiseMethodBuilder<>& builder, Awaited awaited) {
  // Only asks whether the call would compile; no builder is made and nothing is awaited. A
  // rejected type makes the concept false instead of breaking the build, which is what lets the
  // negative assertions below exist.
  builder.await_transform(std::forward<Awaited>(awaited));
};
// Has the three methods of an awaiter but no tie to terminate listeners. Its rejection below shows
// that having the right methods is not enough.
struct NotAListener {
  bool IsCompleted() const { return true; }
  void OnCompleted(Continuation) {}
  void GetResult() {}
};
static_assert(AwaitableInPromiseMethod<Promise<>>);
static_assert(AwaitableInPromiseMethod<Promise<int>&>);
static_assert(AwaitableInPromiseMethod<std::shared_ptr<ManualAwaiter>>);
static_assert(!AwaitableInPromiseMethod<int>);
// A standard awaitable is turned away too: once a promise type declares await_transform, co_await
// expressions in the method's body go through it.
static_assert(!AwaitableInPromiseMethod<std::suspend_always>);
static_assert(!AwaitableInPromiseMethod<std::shared_ptr<NotAListener>>);

class PromiseMethodBuilderTest : public AsyncTest {};

// Awaits one completed promise twice, so both awaits must pass straight through and a completed
// promise must stay awaitable after its first use.
Promise<int> AllComplete(std::vector<std::string>* log) {
  const Promise<> done = Promise<>::Create();
  done.SetResult();
  co_await done;
  log->push_back("after first");
  co_await done;
  log->push_back("after second");
  co_return 4;
}

TEST_F(PromiseMethodBuilderTest, MethodWhoseAwaitsAreCompleteRunsToItsEndInsideTheCall) {
  std::vector<std::string> log;
  const Promise<int> promise = AllComplete(&log);
  EXPECT_TRUE(promise.IsCompleted());
  EXPECT_EQ(promise.GetAwaiter().GetResult(), 4);
  EXPECT_EQ(log.size(), 2u);
  EXPECT_EQ(promise.GetAwaiter().TerminateListenerCount(), 0u);  // never suspended
}

// The source is taken by value because the frame keeps its own copy of a parameter, while a
// reference could dangle after the first suspension. Copies share one promise, so SetResult on the
// caller's source resumes this method.
Promise<> WaitOn(PromiseCompletionSource<> source) { co_await source.promise(); }

// A parameter whose move into its method's frame starts another method, or throws: both run
// after the frame is allocated and before its builder is made.
struct EventfulMove {
  // Null means that a move starts nothing.
  PromiseCompletionSource<>* inner = nullptr;  // a method waiting on it starts at each move
  std::vector<Promise<>>* started = nullptr;
  bool throws = false;

  EventfulMove(PromiseCompletionSource<>* source, std::vector<Promise<>>* into, bool throwing)
      : inner(source), started(into), throws(throwing) {}
  EventfulMove(const EventfulMove&) = default;
  // The cast picks the copy constructor to fill the fields; delegating with the rvalue itself
  // would call this constructor again without end. The moved-from object keeps its pointers, so
  // moving it again starts one more method.
  EventfulMove(EventfulMove&& other) : EventfulMove(static_cast<const EventfulMove&>(other)) {
    // Checked before the start, so a throwing move adds nothing to the list.
    if (throws) throw TestError("move");
    if (inner != nullptr) started->push_back(WaitOn(*inner));
  }
};

// The argument is built directly in the parameter, so the move that matters is the one from the
// parameter into the frame.
Promise<> TakesEventful(EventfulMove parameter, PromiseCompletionSource<> source) {
  (void)parameter;
  co_await source.promise();
}

TEST_F(PromiseMethodBuilderTest, EachMethodKeepsItsOwnFrameWhenParameterMovesStartOrThrow) {
  PromiseCompletionSource<> inner;
  PromiseCompletionSource<> outerSource;
  std::vector<Promise<>> started;
  started.reserve(8);
  const Promise<> outer = TakesEventful(EventfulMove(&inner, &started, false), outerSource);
  // How many moves are made is left open, so the test needs at least one and counts by the list's
  // size. With one move there are two live frames: the outer method and the one its parameter
  // started.
  ASSERT_FALSE(started.empty());
  EXPECT_EQ(PromiseRuntime::LiveFrameCount(), 1u + started.size());

  const std::size_t live = PromiseRuntime::LiveFrameCount();
  // The exception leaves the call itself instead of failing a promise, because no builder exists
  // yet to hold it.
  EXPECT_THROW(TakesEventful(EventfulMove(nullptr, &started, true), outerSource), TestError);
  EXPECT_EQ(PromiseRuntime::LiveFrameCount(), live);  // the frame whose builder never came went

  // The methods made after both still find their own frames.
  const Promise<> later = WaitOn(outerSource);
  // Completes just the methods started by moves. The outer one waits on the other source, so it
  // would show up here if frames had been mixed up.
  inner.SetResult();
  for (const Promise<>& promise : started) EXPECT_TRUE(promise.IsCompleted());
  EXPECT_FALSE(outer.IsCompleted());
  outerSource.SetResult();
  EXPECT_TRUE(outer.IsCompleted());
  EXPECT_TRUE(later.IsCompleted());
  // Finished methods give their frames back even though their promises are still held here.
  EXPECT_EQ(PromiseRuntime::LiveFrameCount(), 0u);
}

Promise<> ThrowsAtOnce() {
  throw TestError("early");
  // Not reached, but its presence makes the function a coroutine. Without it the exception would
  // go straight to the caller and no failed promise would be returned.
  co_return;
}

TEST_F(PromiseMethodBuilderTest, ThrowBeforeTheFirstSuspensionReturnsAFailedPromise) {
  Promise<> promise;
  ASSERT_NO_THROW(promise = ThrowsAtOnce());
  EXPECT_TRUE(promise.IsCompleted());
  EXPECT_THROW(promise.GetAwaiter().GetResult(), TestError);
}

Promise<> Rethrows(Promise<> inner, bool* caught) {
  try {
    co_await inner;
  } catch (const TestError&) {
    *caught = true;
    // Hands the error on to this method's own promise. Swallowing it here would let the outer
    // promise complete normally.
    throw;
  }
}

TEST_F(PromiseMethodBuilderTest, FailurePropagatesThroughEveryAwaitingMethod) {
  const Promise<> inner = Promise<>::Create();
  bool caught = false;
  const Promise<> outer = Rethrows(inner, &caught);
  inner.SetException(testing::MakeError("late"));
  EXPECT_TRUE(caught);
  EXPECT_THROW(outer.GetAwaiter().GetResult(), TestError);
}

Promise<> ThreeSuspensions(Promise<> a, Promise<> b, Promise<> c) {
  co_await a;
  co_await b;
  co_await c;
}

TEST_F(PromiseMethodBuilderTest, CompletedListenersArePurgedAtTheNextSuspension) {
  const Promise<> a = Promise<>::Create(), b = Promise<>::Create(), c = Promise<>::Create();
  const Promise<> method = ThreeSuspensions(a, b, c);
  // The one listener is the awaiter for a.
  EXPECT_EQ(method.GetAwaiter().TerminateListenerCount(), 1u);
  a.SetResult();
  b.SetResult();
  // Completing a moves the method on to b, and completing b moves it on to c. Each suspension
  // drops the finished awaiter before adding its own; without that the count would be 3 here.
  EXPECT_EQ(method.GetAwaiter().TerminateListenerCount(), 1u);
  c.SetResult();
  // After the end the awaiter of the last suspension stays listed.
  EXPECT_EQ(method.GetAwaiter().TerminateListenerCount(), 1u);
  EXPECT_TRUE(method.IsCompleted());
}

// Three deep: Top awaits Middle awaits Bottom awaits a source.
struct ChainLog {
  std::vector<std::string> entries;
};

Promise<> Bottom(PromiseCompletionSource<> source, ChainLog* log) {
  co_await source.promise();
  log->entries.push_back("after bottom");
}
Promise<> Middle(PromiseCompletionSource<> source, ChainLog* log) {
  // The child's promise is a temporary, kept in this frame until the await ends. Nobody else can
  // reach it, so termination has to travel through the await.
  co_await Bottom(source, log);
  log->entries.push_back("after middle");
}
Promise<> Top(PromiseCompletionSource<> source, ChainLog* log) {
  co_await Middle(source, log);
  log->entries.push_back("after top");
}
Promise<> Awaiting(Promise<> top, ChainLog* log) {
  co_await top;
  log->entries.push_back("outer awaiter resumed");
}

TEST_F(PromiseMethodBuilderTest, TerminationCascadesDownAThreeDeepChainInOrder) {
  ChainLog log;
  PromiseCompletionSource<> source;
  source.terminate() += engine::Lambda([&] { log.entries.push_back("terminate source"); });
  const Promise<> top = Top(source, &log);
  top.terminate() += engine::Lambda([&] { log.entries.push_back("terminate top"); });
  // The returned promise is dropped, yet the method stays suspended and is resumed later, as its
  // log entry shows.
  Awaiting(top, &log);

  top.Terminate();
  // Top's own event comes first, then the cascade through Middle and Bottom to the source, and the
  // awaiter of top resumes last. No "after" entry appears, since the terminated levels are not
  // resumed.
  EXPECT_EQ(log.entries, (std::vector<std::string>{"terminate top", "terminate source",
                                                   "outer awaiter resumed"}));

  source.SetResult();  // the marked source ignores it: nothing after the inner awaits runs
  EXPECT_EQ(log.entries.size(), 3u);
}

// The same chain with each level holding its child's promise, so every level's terminate event
// can be watched.
Promise<> Level3(PromiseCompletionSource<> source, ChainLog* log) {
  co_await source.promise();
  log->entries.push_back("after L3");
}
Promise<> Level2(PromiseCompletionSource<> source, ChainLog* log) {
  // Naming the child lets the handler be added before the await suspends this method; afterwards
  // it would be too late to do so from here.
  const Promise<> child = Level3(source, log);
  child.terminate() += engine::Lambda([log] { log->entries.push_back("terminate L3"); });
  co_await child;
  log->entries.push_back("after L2");
}
Promise<> Level1(PromiseCompletionSource<> source, ChainLog* log) {
  const Promise<> child = Level2(source, log);
  child.terminate() += engine::Lambda([log] { log->entries.push_back("terminate L2"); });
  co_await child;
  log->entries.push_back("after L1");
}

TEST_F(PromiseMethodBuilderTest, CascadeReachesEveryLevelOutermostFirstThenResumesTheAwaiter) {
  ChainLog log;
  PromiseCompletionSource<> source;
  source.terminate() += engine::Lambda([&] { log.entries.push_back("terminate source"); });
  const Promise<> top = Level1(source, &log);
  top.terminate() += engine::Lambda([&] { log.entries.push_back("terminate L1"); });
  Awaiting(top, &log);

  top.Terminate();
  // A level raises its own event before it passes termination to the child it awaits, so the
  // entries run from L1 down to the source. The outer awaiter comes fifth, once the whole chain is
  // done.
  EXPECT_EQ(log.entries, (std::vector<std::string>{"terminate L1", "terminate L2", "terminate L3",
                                                   "terminate source", "outer awaiter resumed"}));
  source.SetResult();  // ignored: no level resumes
  EXPECT_EQ(log.entries.size(), 5u);
}

// Takes a pointer to its own promise because that promise reaches the caller only when the call
// returns.
Promise<> TerminatesItself(Promise<> gate, const Promise<>* self, Promise<> next,
                           std::vector<std::string>* log) {
  co_await gate;
  self->Terminate();  // the method's own promise, from inside one of its steps
  log->push_back("still running");
  co_await next;
  log->push_back("resumed");
}

TEST_F(PromiseMethodBuilderTest, MethodTerminatedDuringItsStepGoesOnAndItsResultIsIgnored) {
  std::vector<std::string> log;
  const Promise<> gate = Promise<>::Create(), next = Promise<>::Create();
  Promise<> self;
  // The gate must still be open here. The method then suspends before it reads the pointer, and
  // self has been assigned by the time the gate completes.
  self = TerminatesItself(gate, &self, next, &log);
  int finishes = 0;
  self.finish() += engine::Lambda([&](Promise<>) { ++finishes; });
  gate.SetResult();
  // Raised by Terminate inside the step, while the method was still running.
  EXPECT_EQ(finishes, 1);
  next.SetResult();  // the suspension after termination was registered as usual, and not terminated
  EXPECT_EQ(log, (std::vector<std::string>{"still running", "resumed"}));
  EXPECT_EQ(finishes, 1);  // the final SetResult was ignored
}

Promise<int> TypedResult(Promise<> gate) {
  co_await gate;
  co_return 11;
}

TEST_F(PromiseMethodBuilderTest, TypedResultAndDefaultAfterTermination) {
  const Promise<> gate = Promise<>::Create();
  const Promise<int> finished = TypedResult(gate);
  gate.SetResult();
  EXPECT_EQ(finished.GetAwaiter().GetResult(), 11);

  const Promise<> never = Promise<>::Create();
  const Promise<int> terminated = TypedResult(never);
  terminated.Terminate();
  // Reading a terminated promise does not throw; it gives the default value of the result type,
  // here 0 and not 11.
  EXPECT_EQ(terminated.GetAwaiter().GetResult(), 0);
}

// Awaits a shared listener that is not a promise, and takes its value from the await expression.
Promise<> AwaitsOtherKind(std::shared_ptr<ManualAwaiter> awaiter, int* result) {
  *result = co_await awaiter;
}

TEST_F(PromiseMethodBuilderTest, OtherTerminateListenersAreAwaitedAndReachedByTermination) {
  auto awaiter = std::make_shared<ManualAwaiter>();
  int result = 0;
  const Promise<> method = AwaitsOtherKind(awaiter, &result);
  awaiter->Complete();
  EXPECT_EQ(result, 42);
  EXPECT_TRUE(method.IsCompleted());

  auto second = std::make_shared<ManualAwaiter>();
  const Promise<> terminated = AwaitsOtherKind(second, &result);
  terminated.Terminate();
  // The method's termination is passed on to whatever it awaits, exactly once, and not just to
  // promises.
  EXPECT_EQ(second->terminations, 1);
}

}  // namespace
}  // namespace Zarn::Core::Asyncs
