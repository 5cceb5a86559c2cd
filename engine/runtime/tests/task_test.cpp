/*
 * Checks coroutine tasks: a body starts inside the call that creates it, suspends at an unfinished
 * await, and goes on once a completion source settles the awaited task. Completion on the main
 * thread resumes the coroutine inside the setter; completion elsewhere posts the resumption, so
 * the test must drain before it reads results. Further tests follow exceptions, cancellation,
 * detached failures and the lifetime of coroutine frames, using Trace for the order of steps and
 * Tracked for live objects.
 */
#include "engine/runtime/task.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/log_capture.h"
#include "engine/runtime/task_completion_source.h"
#include "runtime_test_fixture.h"

namespace engine {
namespace {

using TaskTest = RuntimeTest;

// Coroutines write here through a pointer, so the trace must outlive any that may still resume.
// The thread id keeps its empty default until AddOneAfter resumes.
struct Trace {
  std::vector<std::string> steps;
  std::thread::id resumedOn;
};

Task<int> AddOneAfter(Task<int> input, Trace* trace) {
  trace->steps.push_back("started");
  const int value = co_await input;
  trace->resumedOn = std::this_thread::get_id();
  trace->steps.push_back("resumed with " + std::to_string(value));
  co_return value + 1;
}

Task<> AwaitVoid(Task<> input, Trace* trace) {
  co_await input;
  trace->steps.push_back("void resumed");
}

Task<int> Immediate(int value) { co_return value; }

TEST_F(TaskTest, StartsEagerlyAndRunsUpToTheFirstSuspension) {
  Trace trace;
  TaskCompletionSource<int> source;
  Task<int> task = AddOneAfter(source.GetTask(), &trace);
  EXPECT_EQ(trace.steps, std::vector<std::string>{"started"});
  EXPECT_FALSE(task.IsCompleted());
  EXPECT_EQ(task.Status(), TaskStatus::Running);

  // This body has no await to suspend at, so the task is already complete when the call returns
  // and needs no drain.
  Task<int> done = Immediate(7);
  ASSERT_TRUE(done.IsCompletedSuccessfully());
  EXPECT_EQ(done.Result(), 7);
}

TEST_F(TaskTest, CompletionOnTheMainThreadResumesInsideTheCall) {
  Trace trace;
  TaskCompletionSource<int> source;
  Task<int> task = AddOneAfter(source.GetTask(), &trace);
  // The setter runs the waiting coroutine to its end before it returns. The result, 41 + 1 = 42,
  // can be read at once and nothing is queued.
  source.SetResult(41);
  EXPECT_EQ(trace.steps.back(), "resumed with 41");
  EXPECT_EQ(task.Result(), 42);
  EXPECT_EQ(context().PendingCount(), 0u);

  TaskCompletionSource<> voidSource;
  Task<> voidTask = AwaitVoid(voidSource.GetTask(), &trace);
  voidSource.SetResult();
  EXPECT_TRUE(voidTask.IsCompletedSuccessfully());
  EXPECT_EQ(trace.steps.back(), "void resumed");
}

TEST_F(TaskTest, WorkerThreadCompletionResumesOnTheMainThreadAtTheNextDrain) {
  Trace trace;
  TaskCompletionSource<int> source;
  Task<int> task = AddOneAfter(source.GetTask(), &trace);

  // The lambda holds a copy of the source, and copies share one task, as the check on the original
  // below shows. Joining first makes the pending count exact.
  std::thread([source]() mutable { source.SetResult(1); }).join();
  // The source's task is complete, but the awaiting coroutine waits for the main thread.
  EXPECT_TRUE(source.GetTask().IsCompleted());
  EXPECT_FALSE(task.IsCompleted());
  EXPECT_EQ(trace.steps.size(), 1u);
  EXPECT_EQ(context().PendingCount(), 1u);

  EXPECT_EQ(context().Drain(), 1u);
  EXPECT_EQ(trace.steps.back(), "resumed with 1");
  EXPECT_EQ(trace.resumedOn, std::this_thread::get_id());
  EXPECT_EQ(task.Result(), 2);
}

struct DistinctError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Stores the address of the exception seen at the await, so a test can tell the original object
// from a copy. Catching by reference is essential here.
Task<int> CatchAddress(Task<int> input, const void** caught) {
  try {
    co_await input;
  } catch (const DistinctError& error) {
    *caught = &error;
  }
  co_return 0;
}

// Has no handler, so a failure or cancellation of the input leaves the body and becomes the final
// state of this task.
Task<int> Rethrow(Task<int> input) {
  const int value = co_await input;
  co_return value;
}

TEST_F(TaskTest, FaultsRethrowTheSameExceptionObject) {
  const std::exception_ptr error = std::make_exception_ptr(DistinctError("disk full"));
  const void* original = nullptr;
  try {
    // Thrown once here just to learn the address of the exception object; the exception_ptr keeps
    // that object alive for the comparison.
    std::rethrow_exception(error);
  } catch (const DistinctError& e) {
    original = &e;
  }

  TaskCompletionSource<int> source;
  const void* caught = nullptr;
  // Both coroutines await the same task, so a single SetException has to resume the two of them.
  Task<int> catcher = CatchAddress(source.GetTask(), &caught);
  Task<int> passer = Rethrow(source.GetTask());
  source.SetException(error);

  EXPECT_EQ(caught, original);
  EXPECT_TRUE(catcher.IsCompletedSuccessfully());
  // Passing through a coroutine keeps the object: same exception_ptr, same what().
  ASSERT_TRUE(passer.IsFaulted());
  EXPECT_EQ(passer.Exception(), error);
  EXPECT_THROW(passer.Result(), DistinctError);
  EXPECT_EQ(Task<int>::FromException(error).Exception(), error);
}

Task<int> ThrowCanceled() {
  throw TaskCanceledError("stopped by the user");
  // Never reached, but it makes the function a coroutine. Without it the exception would escape
  // from the call instead of being stored in the task.
  co_return 0;
}

TEST_F(TaskTest, CancellationIsItsOwnStateAndPropagatesThroughAwaits) {
  TaskCompletionSource<int> source;
  Task<int> passer = Rethrow(source.GetTask());
  source.SetCanceled();

  ASSERT_TRUE(source.GetTask().IsCanceled());
  EXPECT_FALSE(source.GetTask().IsFaulted());
  EXPECT_TRUE(source.GetTask().IsCompleted());
  EXPECT_THROW(source.GetTask().Result(), TaskCanceledError);
  EXPECT_TRUE(passer.IsCanceled());
  // Cancellation travels as an exception, and the awaiting task holds the same object as its
  // source, as it does for faults.
  EXPECT_EQ(passer.Exception(), source.GetTask().Exception());

  // The type of the exception decides the state: a TaskCanceledError leaving the body gives a
  // canceled task, not a faulted one.
  EXPECT_TRUE(ThrowCanceled().IsCanceled());
  EXPECT_TRUE(Task<>::Canceled().IsCanceled());
}

TEST_F(TaskTest, ReadyMadeTasksAndCompletionRules) {
  EXPECT_EQ(Task<std::string>::FromResult("ready").Result(), "ready");
  EXPECT_TRUE(Task<>::FromResult().IsCompletedSuccessfully());
  EXPECT_TRUE(
      Task<int>::FromException(std::make_exception_ptr(std::runtime_error("x"))).IsFaulted());
  // A default-constructed task refers to no operation at all, which is different from one that is
  // still running.
  EXPECT_FALSE(Task<int>().IsValid());

  TaskCompletionSource<int> source;
  EXPECT_THROW(source.GetTask().Result(), std::logic_error);  // still running
  EXPECT_EQ(source.GetTask().Exception(), nullptr);
  // The first completion wins. Later Try calls report false, the plain setter throws, and the
  // stored value stays 1.
  EXPECT_TRUE(source.TrySetResult(1));
  EXPECT_FALSE(source.TrySetResult(2));
  EXPECT_FALSE(source.TrySetCanceled());
  EXPECT_THROW(source.SetResult(3), std::logic_error);
  EXPECT_EQ(source.GetTask().Result(), 1);
}

TEST_F(TaskTest, OnCompletedRunsInlineWhenDoneOrFollowsTheAwaitRule) {
  int calls = 0;
  Task<int>::FromResult(1).OnCompleted([&] { ++calls; });
  EXPECT_EQ(calls, 1);

  TaskCompletionSource<int> mainSource;
  mainSource.GetTask().OnCompleted([&] { ++calls; });
  // The callback takes no result and runs for a fault just as for a success.
  mainSource.SetException(std::make_exception_ptr(std::runtime_error("any final state")));
  EXPECT_EQ(calls, 2);

  TaskCompletionSource<int> workerSource;
  workerSource.GetTask().OnCompleted([&] { ++calls; });
  std::thread([workerSource]() mutable { workerSource.SetResult(5); }).join();
  // Still 2, because completion on the worker only queued the callback. The drain below runs it
  // here.
  EXPECT_EQ(calls, 2);
  context().Drain();
  EXPECT_EQ(calls, 3);
}

TEST_F(TaskTest, ContinueWithRunsOnTheCompletingThreadWhoeverRegistered) {
  LogCapture capture;
  std::thread::id ranOn;
  // Unlike OnCompleted, this callback is not sent to the main thread: it runs where the task
  // completes, or right here if that has already happened. Such a callback must therefore cope
  // with running on a worker.
  Task<int>::FromResult(1).ContinueWith([&] { ranOn = std::this_thread::get_id(); });
  EXPECT_EQ(ranOn, std::this_thread::get_id()) << "inline when already done";

  TaskCompletionSource<int> workerSource;
  std::atomic<int> calls = 0;
  workerSource.GetTask().ContinueWith([&] {
    ranOn = std::this_thread::get_id();
    ++calls;
  });
  std::thread::id worker;
  std::thread([&worker, workerSource]() mutable {
    worker = std::this_thread::get_id();
    workerSource.SetResult(5);
  }).join();
  EXPECT_EQ(calls, 1) << "not posted to the main thread";
  EXPECT_EQ(ranOn, worker);
  EXPECT_EQ(context().PendingCount(), 0u);

  TaskCompletionSource<int> throwing;
  throwing.GetTask().ContinueWith([] { throw std::runtime_error("continuation failed"); });
  throwing.GetTask().ContinueWith([&] { ++calls; });
  // An exception from one continuation is caught and logged, so it neither escapes from
  // SetCanceled nor stops the other continuation.
  throwing.SetCanceled();
  EXPECT_TRUE(capture.Contains(LogLevel::Exception, "continuation failed"));
  EXPECT_EQ(calls, 2) << "the next continuation still runs";
  Task<int>::FromResult(2).ContinueWith([] { throw std::runtime_error("inline failure"); });
  EXPECT_TRUE(capture.Contains(LogLevel::Exception, "inline failure"));
}

// Fails only after its input completes, so the fault arises when the task has already been
// detached. It needs no co_return, since the co_await makes it a coroutine.
Task<int> FailLater(Task<int> input) {
  co_await input;
  throw std::runtime_error("fire-and-forget failure");
}

TEST_F(TaskTest, DetachedFaultsArePostedToTheUnhandledExceptionLog) {
  LogCapture capture;
  // Here the fault exists before Detach is called; with FailLater it comes afterwards. Both must
  // reach the log.
  Task<int>::FromException(std::make_exception_ptr(std::runtime_error("already failed"))).Detach();

  TaskCompletionSource<int> source;
  FailLater(source.GetTask()).Detach();
  source.SetResult(0);
  TaskCompletionSource<int> canceled;
  canceled.GetTask().Detach();
  canceled.SetCanceled();
  Task<int>::FromResult(3).Detach();  // success stays quiet

  EXPECT_EQ(capture.Count(LogLevel::Exception), 0u);  // posted, not logged inside the calls
  // Two faults and one cancellation make three posted entries, and the successful task adds none.
  EXPECT_EQ(context().Drain(), 3u);
  EXPECT_TRUE(capture.Contains(LogLevel::Exception, "already failed"));
  EXPECT_TRUE(capture.Contains(LogLevel::Exception, "fire-and-forget failure"));
  EXPECT_TRUE(capture.Contains(LogLevel::Exception, "A task was canceled."));
  EXPECT_EQ(capture.Count(LogLevel::Exception), 3u);
}

// Counts live instances, so tests can see when a frame's parameters and locals are destroyed.
struct Tracked {
  // The parameter has been moved from by the time the body runs, so the count must go through the
  // member.
  explicit Tracked(std::shared_ptr<int> counter) : live(std::move(counter)) { ++*live; }
  Tracked(const Tracked& other) : live(other.live) { ++*live; }
  // Copies the pointer instead of moving it. A moved-from instance is still destroyed later, and
  // its destructor would dereference null if the pointer had been taken.
  Tracked(Tracked&& other) noexcept : live(other.live) { ++*live; }
  Tracked& operator=(const Tracked&) = delete;
  ~Tracked() { --*live; }
  std::shared_ptr<int> live;
};

Task<int> HoldWhileAwaiting(Tracked tracked, Task<int> input) {
  // The frame now holds two instances, the parameter and this local, across the suspension.
  Tracked local = tracked;
  const int value = co_await input;
  // Reads the local after the await so that it is in use on both sides of it. Its pointer is set,
  // so this adds 0 and an input of 3 comes out as 3.
  co_return value + (local.live ? 0 : 1);
}

Task<int> Outer(Tracked tracked, Task<int> input) {
  // Nests a second frame: the inner coroutine waits on the input while this one waits on the inner
  // task.
  const int value = co_await HoldWhileAwaiting(tracked, input);
  co_return value;
}

TEST_F(TaskTest, FinishedFramesAreFreedEvenWhileTheirTaskIsHeld) {
  auto live = std::make_shared<int>(0);
  TaskCompletionSource<int> source;
  Task<int> task = Outer(Tracked(live), source.GetTask());
  EXPECT_GT(*live, 0);
  source.SetResult(3);
  // The task handle is still held here, so a count of 0 shows that both frames were destroyed on
  // finishing, not when their handle went away.
  EXPECT_EQ(*live, 0);
  EXPECT_EQ(task.Result(), 3);
}

TEST_F(TaskTest, AbandonedSourceFreesTheFramesWaitingOnIt) {
  auto live = std::make_shared<int>(0);
  Task<int> outer;
  {
    TaskCompletionSource<int> source;
    // The outer task is declared outside the block, so it survives the source. Holding a task does
    // not keep its suspended frame alive.
    outer = Outer(Tracked(live), source.GetTask());
    EXPECT_GT(*live, 0);
  }
  // Nothing can complete the source now: both suspended frames are destroyed, unresumed.
  EXPECT_EQ(*live, 0);
  EXPECT_FALSE(outer.IsCompleted());

  // Awaiting a task that was already abandoned frees the new frame at once.
  TaskCompletionSource<int> other;
  Task<int> orphan = other.GetTask();
  // Replaces the only source that could complete the orphan, while the orphan itself is still held
  // and can be awaited.
  other = TaskCompletionSource<int>();
  Task<int> late = HoldWhileAwaiting(Tracked(live), orphan);
  EXPECT_EQ(*live, 0);
  EXPECT_FALSE(late.IsCompleted());
}

TEST_F(TaskTest, DroppedPostedResumptionFreesTheFrame) {
  auto live = std::make_shared<int>(0);
  TaskCompletionSource<int> source;
  Task<int> task = HoldWhileAwaiting(Tracked(live), source.GetTask());
  std::thread([source]() mutable { source.SetResult(1); }).join();
  EXPECT_EQ(context().PendingCount(), 1u);
  // By now the queued resumption is what keeps the frame. Dropping it destroys the frame without
  // running it, and the task stays incomplete for good.
  context().ResetForTests();  // the resumption is dropped with the queue
  EXPECT_EQ(*live, 0);
  EXPECT_FALSE(task.IsCompleted());
}

// Takes the vector by value so that the frame owns it. The loop's reference and iterators point
// into it and must stay valid across every suspension.
Task<int> SumOf(std::vector<Task<int>> inputs) {
  int sum = 0;
  for (const Task<int>& input : inputs) {
    const int value = co_await input;
    sum += value;
  }
  co_return sum;
}

TEST_F(TaskTest, CompletionsRacingAwaitsFromManyThreadsAllResumeOnTheMainThread) {
  constexpr int kChains = 200;
  constexpr int kLinks = 5;
  // Sized once for 200 * 5 = 1000 sources. The threads index into it while the test runs, so it
  // must not grow.
  std::vector<TaskCompletionSource<int>> sources(kChains * kLinks);
  std::vector<Task<int>> chains;
  std::atomic<bool> go{false};
  // Completers start while the coroutines are still registering, so both orders occur.
  std::vector<std::thread> completers;
  for (int t = 0; t < 4; ++t) {
    completers.emplace_back([&, t] {
      while (!go.load()) {
        std::this_thread::yield();
      }
      // Thread t takes t, t + 4, t + 8 and so on, so thread 1 completes 1, 5, 9. No source is
      // completed twice, which would make SetResult throw.
      for (std::size_t i = static_cast<std::size_t>(t); i < sources.size(); i += 4) {
        sources[i].SetResult(1);
      }
    });
  }
  go = true;
  for (int c = 0; c < kChains; ++c) {
    std::vector<Task<int>> inputs;
    for (int l = 0; l < kLinks; ++l) {
      // Chain c owns five neighbouring sources; chain 2, for example, awaits 10 to 14. Neighbours
      // belong to different completers, so one chain meets completions from several threads.
      inputs.push_back(sources[static_cast<std::size_t>(c * kLinks + l)].GetTask());
    }
    chains.push_back(SumOf(std::move(inputs)));
  }
  for (auto& completer : completers) {
    completer.join();
  }
  // Each chain needs at most one drain per link.
  for (int pass = 0; pass <= kLinks; ++pass) {
    context().Drain();
  }
  for (const Task<int>& chain : chains) {
    ASSERT_TRUE(chain.IsCompletedSuccessfully());
    EXPECT_EQ(chain.Result(), kLinks);
  }
}

}  // namespace
}  // namespace engine
