/*
 * Checks both directions of the task and promise conversions: values, failures, cancellation,
 * termination and a conversion that nobody completes. A task finished on another thread reaches
 * its promise through the main thread's queue, so the test runs that queue with Drain and the
 * promise stays incomplete until then. Flows and waiting tasks write what they saw through
 * pointers to locals of the test, which must outlive them.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/log.h"
#include "engine/runtime/main_thread_context.h"
#include "engine/runtime/task_canceled_error.h"
#include "engine/runtime/task_completion_source.h"
#include "framework/async/bridges/task/task_extension.h"
#include "framework/async/promise_completion_source.h"
#include "framework/async/testing/planner_test.h"

namespace Zarn::Core::Asyncs {
namespace {

class TaskBridgeTest : public testing::PlannerTest {
 protected:
  static std::size_t Drain() { return engine::MainThreadContext::Current().Drain(); }
};

struct Resumption {
  int value = 0;
  std::thread::id thread;
  std::string error;
};

// Records how a converted promise ended. A value leaves the error text empty, an exception leaves
// the value at 0, and the thread is noted in both cases.
Promise<> AwaitConverted(Promise<int> promise, Resumption* out) {
  try {
    const int value = co_await promise;
    out->value = value;
  } catch (const std::exception& error) {
    out->error = error.what();
  }
  out->thread = std::this_thread::get_id();
}

TEST_F(TaskBridgeTest, ATaskFinishedOnAWorkerCompletesItsPromiseOnTheMainThread) {
  engine::TaskCompletionSource<int> source;
  Resumption resumed;
  const Promise<> flow = AwaitConverted(TaskExtension::ToPromise(source.GetTask()), &resumed);
  // The join returns only once SetResult has run, so the check below sees a finished task whose
  // promise still waits for the queue.
  std::thread worker([&source] { source.SetResult(42); });
  worker.join();
  EXPECT_FALSE(flow.IsCompleted());  // brought back to the main thread first
  Drain();
  EXPECT_TRUE(flow.IsCompleted());
  EXPECT_EQ(resumed.value, 42);
  EXPECT_EQ(resumed.thread, std::this_thread::get_id());

  // Already complete: the promise completes during the call.
  EXPECT_TRUE(TaskExtension::ToPromise(engine::Task<int>::FromResult(3)).IsCompleted());
  EXPECT_TRUE(TaskExtension::ToPromise(engine::Task<>::FromResult()).IsCompleted());
}

TEST_F(TaskBridgeTest, AFailedOrCancelledTaskFailsItsPromiseAndIsReportedAsUnhandled) {
  engine::TaskCompletionSource<int> failing;
  Resumption failed;
  const Promise<> flow = AwaitConverted(TaskExtension::ToPromise(failing.GetTask()), &failed);
  // Set on the main thread, so the flow completes inside this call, unlike the worker case above;
  // the queue is drained only before the log is read.
  failing.SetException(std::make_exception_ptr(std::runtime_error("disk full")));
  EXPECT_TRUE(flow.IsCompleted());
  EXPECT_EQ(failed.error, "disk full");
  Drain();
  EXPECT_TRUE(logs().Contains(engine::LogLevel::Exception, "disk full"));

  engine::TaskCompletionSource<> cancelled;
  const Promise<> untyped = TaskExtension::ToPromise(cancelled.GetTask());
  cancelled.SetCanceled();
  ASSERT_TRUE(untyped.IsCompleted());
  // Cancellation arrives as its own error type, so a waiting flow can tell it from other failures.
  EXPECT_THROW(untyped.GetAwaiter().GetResult(), engine::TaskCanceledError);
}

engine::Task<> AwaitTask(engine::Task<VoidType> task, std::thread::id* thread, bool* failed) {
  try {
    co_await task;
  } catch (const std::exception&) {
    *failed = true;
  }
  *thread = std::this_thread::get_id();
}

TEST_F(TaskBridgeTest, APromiseCompletesFaultsOrTerminatesItsTask) {
  PromiseCompletionSource<> completing;
  std::thread::id thread;
  bool failed = false;
  const engine::Task<VoidType> converted = TaskExtension::ToTask(completing.promise());
  // Starts waiting before the promise completes, so SetResult below resumes it and the thread it
  // notes is the one that completed the promise.
  const engine::Task<> waiting = AwaitTask(converted, &thread, &failed);
  EXPECT_FALSE(converted.IsCompleted());
  completing.SetResult();
  EXPECT_TRUE(converted.IsCompletedSuccessfully());
  EXPECT_TRUE(waiting.IsCompleted());
  EXPECT_EQ(thread, std::this_thread::get_id());
  EXPECT_FALSE(failed);

  // A promise can also be failed directly, without a completion source; its task is faulted before
  // the queue is drained.
  const Promise<> failing = Promise<>::Create();
  const engine::Task<VoidType> faulted = TaskExtension::ToTask(failing);
  failing.SetException(std::make_exception_ptr(std::runtime_error("flow failed")));
  EXPECT_TRUE(faulted.IsFaulted());
  Drain();
  EXPECT_TRUE(logs().Contains(engine::LogLevel::Exception, "flow failed"));

  PromiseCompletionSource<int> terminated;
  const engine::Task<int> typed = TaskExtension::ToTask(terminated.promise());
  terminated.promise().Terminate();
  // To the task, termination is a success and not a fault. This is an assertion because the result
  // is read next.
  ASSERT_TRUE(typed.IsCompletedSuccessfully());
  EXPECT_EQ(typed.Result(), 0);  // the default value

  PromiseCompletionSource<int> valued;
  const engine::Task<int> withValue = TaskExtension::ToTask(valued.promise());
  valued.SetResult(9);
  EXPECT_EQ(withValue.Result(), 9);
}

TEST_F(TaskBridgeTest, AConversionNobodyCanCompleteLeavesNothingBehind) {
  std::optional<PromiseCompletionSource<>> source{PromiseCompletionSource<>()};
  // ToTask gets a temporary promise, so the optional is the only owner this test keeps, and
  // resetting it lets the promise go.
  const engine::Task<VoidType> task = TaskExtension::ToTask(source->promise());
  source.reset();  // the promise goes, and the task's source with it
  EXPECT_FALSE(task.IsCompleted());

  std::optional<engine::TaskCompletionSource<int>> field{engine::TaskCompletionSource<int>()};
  const engine::Task<int> fieldTask = field->GetTask();
  // The field is emptied by this call, but fieldTask was taken from the same source beforehand and
  // still receives the 4.
  TaskCompletionSourceExtension::SafeCompleteAndNull(field, 4);
  EXPECT_FALSE(field.has_value());
  EXPECT_EQ(fieldTask.Result(), 4);
  TaskCompletionSourceExtension::SafeCompleteAndNull(field, 5);  // an empty field is ignored
}

}  // namespace
}  // namespace Zarn::Core::Asyncs
