#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/runtime/main_thread_context.h"
#include "engine/runtime/task.h"
#include "engine/runtime/task_completion_source.h"

namespace engine {

enum class WorkerMode { Inline, Threaded };

// Two background threads for blocking file work. Jobs get bytes and paths only: never refs or
// engine objects. Whatever the mode, a job's outcome completes its task through
// MainThreadContext::Post, so awaiting code sees it at the next Drain, on the main thread.
// ParallelFor has threads of its own, one fewer than the processors the process may run on (its
// affinity), so that with its caller it fills every one of them and file work never holds it up.
class Workers {
 public:
  static constexpr int kThreadCount = 2;
  static constexpr int kMaxComputeThreads = 31;
  // The threads that help ParallelFor's caller.
  static int ComputeThreadCount();

  // Job: any callable taking nothing, std::function<T()> included; a returned reference is copied.
  template <class Job>
  static auto Run(Job job) -> Task<std::remove_cvref_t<std::invoke_result_t<Job&>>>;

  // Runs job(i) for every i in [0, count) on the calling thread and the compute threads together,
  // and returns when every call has returned. The caller takes items too, so the call finishes
  // even while the threads are busy. The job must be safe to run on several
  // threads at once and touch plain data only. In Inline mode, on a worker thread, or for a
  // single item, everything runs on the caller in index order. The first exception a job throws
  // is rethrown here once the others have finished.
  static void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& job);

  // Inline runs each job inside Run (tests); Threaded queues it for the threads (the default).
  static void SetMode(WorkerMode mode);
  static WorkerMode Mode();

  // Finishes the queued jobs and joins the threads. Idempotent; the next threaded Run starts them
  // again. Not to be called from a job.
  static void Shutdown();

 private:
  static void Submit(std::function<void()> job);
};

template <class Job>
auto Workers::Run(Job job) -> Task<std::remove_cvref_t<std::invoke_result_t<Job&>>> {
  using Result = std::remove_cvref_t<std::invoke_result_t<Job&>>;
  TaskCompletionSource<Result> source;
  Task<Result> task = source.GetTask();
  // Shared, so that move-only jobs fit in a std::function.
  auto sharedJob = std::make_shared<Job>(std::move(job));
  Submit([sharedJob, source]() mutable {
    Job& work = *sharedJob;
    // The completion is posted, not set here: continuations belong to the main thread.
    try {
      if constexpr (std::is_void_v<Result>) {
        work();
        MainThreadContext::Current().Post([source]() mutable { source.TrySetResult(); });
      } else {
        // Boxed, so that move-only results fit in a std::function too.
        auto result = std::make_shared<Result>(work());
        MainThreadContext::Current().Post(
            [source, result]() mutable { source.TrySetResult(std::move(*result)); });
      }
    } catch (...) {
      MainThreadContext::Current().Post(
          [source, error = std::current_exception()]() mutable { source.TrySetException(error); });
    }
  });
  return task;
}

}  // namespace engine
