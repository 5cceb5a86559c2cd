/*
 * Checks background work: Workers::Run executes a job and returns its completion through the
 * main-thread context, so a task stays unfinished until the test drains. Inline mode runs the job
 * in the caller but still posts that completion. ParallelFor instead blocks its caller, which
 * takes items itself with help from a separate set of threads. Mode and threads are static state,
 * so the fixture shuts the workers down and restores threaded mode after each test.
 */
#include "engine/runtime/workers.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "runtime_test_fixture.h"

namespace engine {
namespace {

using WorkersTest = RuntimeTest;

// Drains until the task is done; the bound only keeps a broken build from hanging.
template <class T>
void DrainUntilDone(const Task<T>& task) {
  // On timeout the function just returns with the task unfinished, so checking the outcome is left
  // to the caller. It has to be called on the main thread, since a drain elsewhere runs nothing.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!task.IsCompleted() && std::chrono::steady_clock::now() < giveUp) {
    MainThreadContext::Current().Drain();
    std::this_thread::yield();
  }
}

Task<std::size_t> MeasureOnWorker(std::vector<std::uint8_t> bytes, std::thread::id* resumedOn) {
  // The job is named, not a temporary of the co_await expression (GCC 12 destroys those twice).
  auto job = [bytes] { return bytes.size(); };
  // The job carries its own copy of the bytes, so the worker does not touch this coroutine's frame
  // while it is suspended.
  Task<std::size_t> measuring = Workers::Run(std::move(job));
  const std::size_t size = co_await measuring;
  *resumedOn = std::this_thread::get_id();
  co_return size;
}

TEST_F(WorkersTest, InlineModeRunsTheJobInsideTheCallButStillPostsTheCompletion) {
  Workers::SetMode(WorkerMode::Inline);
  std::thread::id ranOn;
  Task<int> task = Workers::Run([&] {
    ranOn = std::this_thread::get_id();
    return 6;
  });
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  // The job has run, yet the task completes only at the drain. Callers therefore see the same
  // order of events in both modes.
  EXPECT_FALSE(task.IsCompleted());
  EXPECT_EQ(context().Drain(), 1u);
  EXPECT_EQ(task.Result(), 6);

  Task<int> fromFunction = Workers::Run(std::function<int()>([] { return 2; }));
  context().Drain();
  EXPECT_EQ(fromFunction.Result(), 2);

  // An exception from the job does not leave Run, even in inline mode. It is stored in the task
  // and thrown again by Result.
  Task<> failing = Workers::Run([] { throw std::runtime_error("cannot write"); });
  context().Drain();
  ASSERT_TRUE(failing.IsFaulted());
  EXPECT_THROW(failing.Result(), std::runtime_error);
}

TEST_F(WorkersTest, ThreadedJobsRunOffTheMainThreadAndResumeOnIt) {
  // Atomic because a worker writes it while this thread carries on.
  std::atomic<std::thread::id> ranOn{};
  Task<int> task = Workers::Run([&] {
    ranOn = std::this_thread::get_id();
    return 1;
  });
  // Can be a plain id, since the coroutine writes it when a drain resumes it on this thread.
  std::thread::id resumedOn;
  Task<std::size_t> measured = MeasureOnWorker({1, 2, 3}, &resumedOn);
  DrainUntilDone(task);
  DrainUntilDone(measured);

  EXPECT_EQ(task.Result(), 1);
  EXPECT_NE(ranOn.load(), std::this_thread::get_id());
  EXPECT_EQ(measured.Result(), 3u);
  EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

TEST_F(WorkersTest, MoveOnlyJobsAndResults) {
  auto owned = std::make_unique<int>(9);
  // The job owns a unique_ptr and so cannot be copied, which means it has to be moved all the way
  // to the worker. It is mutable so that it can move the pointer out as its result.
  Task<std::unique_ptr<int>> task =
      Workers::Run([owned = std::move(owned)]() mutable { return std::move(owned); });
  DrainUntilDone(task);
  ASSERT_TRUE(task.IsCompletedSuccessfully());
  EXPECT_EQ(*task.Result(), 9);
}

TEST_F(WorkersTest, ShutdownFinishesQueuedJobsJoinsAndRestartsLazily) {
  constexpr int kJobs = 200;
  std::atomic<int> ran{0};
  std::vector<Task<int>> tasks;
  for (int i = 0; i < kJobs; ++i) {
    tasks.push_back(Workers::Run([&ran, i] {
      ++ran;
      return i;
    }));
  }
  Workers::Shutdown();
  // Exact without any drain, because Shutdown returns only after the queued jobs have run.
  EXPECT_EQ(ran.load(), kJobs);
  Workers::Shutdown();  // idempotent

  // The workers are gone, but their 200 completions still wait in the context; shutting down does
  // not deliver them.
  EXPECT_EQ(context().Drain(), static_cast<std::size_t>(kJobs));
  for (int i = 0; i < kJobs; ++i) {
    EXPECT_EQ(tasks[static_cast<std::size_t>(i)].Result(), i);
  }

  Task<int> again = Workers::Run([] { return 5; });
  DrainUntilDone(again);
  EXPECT_EQ(again.Result(), 5);
}

TEST_F(WorkersTest, RunFromSeveralThreadsWhileShuttingDown) {
  std::atomic<int> ran{0};
  std::vector<std::thread> submitters;
  for (int t = 0; t < 3; ++t) {
    submitters.emplace_back([&] {
      for (int i = 0; i < 100; ++i) {
        // Nobody looks at these tasks, so they are detached. Each job refers to the local counter,
        // which has to outlive them all.
        Workers::Run([&ran] { ++ran; }).Detach();
        // True for i = 0, 25, 50 and 75, so shutdowns from three threads overlap with each other
        // and with new jobs.
        if (i % 25 == 0) {
          Workers::Shutdown();
        }
      }
    });
  }
  for (auto& submitter : submitters) {
    submitter.join();
  }
  // Jobs queued after the last shutdown in the loops may still be waiting. This one finishes them,
  // giving 3 * 100 = 300.
  Workers::Shutdown();
  EXPECT_EQ(ran.load(), 300);
}

TEST_F(WorkersTest, ParallelForRunsEveryItemOnceAcrossThreadsAndWaitsForAll) {
  for (const WorkerMode mode : {WorkerMode::Threaded, WorkerMode::Inline}) {
    Workers::SetMode(mode);
    constexpr std::size_t kItems = 500;
    // Sized at construction, because atomics cannot be moved if the vector grows.
    std::vector<std::atomic<int>> runs(kItems);
    std::atomic<int> offMain{0};
    const auto main = std::this_thread::get_id();
    Workers::ParallelFor(kItems, [&](std::size_t i) {
      ++runs[i];
      if (std::this_thread::get_id() != main) ++offMain;
    });
    for (std::size_t i = 0; i < kItems; ++i) EXPECT_EQ(runs[i].load(), 1) << i;
    // Threaded mode gets no check on this count, since the caller may happen to take every item
    // itself.
    if (mode == WorkerMode::Inline) {
      EXPECT_EQ(offMain.load(), 0);
    }
  }
  Workers::ParallelFor(0, [](std::size_t) { FAIL() << "no items, no calls"; });
}

TEST_F(WorkersTest, ParallelForFinishesWhileTheThreadsAreBusyAndRethrowsTheFirstFailure) {
  // Both threads are held by file jobs: the caller does every item itself.
  std::atomic<bool> release{false};
  std::vector<Task<>> blockers;
  // One blocker for each file thread, so none is left to take other work.
  for (int i = 0; i < Workers::kThreadCount; ++i) {
    blockers.push_back(Workers::Run([&release] {
      while (!release) std::this_thread::yield();
    }));
  }
  std::atomic<int> ran{0};
  Workers::ParallelFor(64, [&](std::size_t) { ++ran; });
  EXPECT_EQ(ran.load(), 64);
  // Set only after ParallelFor has returned. If it needed a file thread, it would wait here
  // forever.
  release = true;

  EXPECT_THROW(Workers::ParallelFor(16,
                                    [](std::size_t i) {
                                      if (i == 3) throw std::runtime_error("bad tile");
                                    }),
               std::runtime_error);
  // The blockers refer to the local flag, so they have to finish before it goes out of scope.
  for (auto& blocker : blockers) DrainUntilDone(blocker);
}

// ParallelFor has threads of its own, one fewer than the processors the process may run on: they
// help even while file jobs hold both file threads.
TEST_F(WorkersTest, ParallelForIsHelpedByItsOwnThreadsWhileFileJobsHoldTheirs) {
  // Asks for the processors this process may use, which can be fewer than the machine has.
  cpu_set_t set;
  CPU_ZERO(&set);
  ASSERT_EQ(sched_getaffinity(0, sizeof(set), &set), 0);
  // The caller works too, hence one fewer: four processors give 3, unless the maximum is lower. A
  // single processor gives 0, which is raised to 1.
  EXPECT_EQ(Workers::ComputeThreadCount(),
            std::clamp(CPU_COUNT(&set) - 1, 1, Workers::kMaxComputeThreads));

  std::atomic<bool> release{false};
  std::vector<Task<>> blockers;
  for (int i = 0; i < Workers::kThreadCount; ++i) {
    blockers.push_back(Workers::Run([&release] {
      while (!release) std::this_thread::yield();
    }));
  }
  // Each item waits (a while at most) until a second thread has taken one.
  std::mutex mutex;
  std::set<std::thread::id> threads;
  std::condition_variable joined;
  Workers::ParallelFor(8, [&](std::size_t) {
    std::unique_lock lock(mutex);
    threads.insert(std::this_thread::get_id());
    joined.notify_all();
    // Waiting releases the mutex, which lets another thread enter and add its id. Without the
    // wait, one thread could finish all eight items before a second one woke up.
    joined.wait_for(lock, std::chrono::seconds(10), [&] { return threads.size() >= 2; });
  });
  // Needs no lock, because ParallelFor has waited for all its items.
  EXPECT_GE(threads.size(), 2u);
  release = true;
  for (auto& blocker : blockers) DrainUntilDone(blocker);
}

}  // namespace
}  // namespace engine
