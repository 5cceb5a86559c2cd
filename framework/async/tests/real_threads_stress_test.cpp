// The pieces that meet other threads, run with real threads at once: the engine's workers,
// completion sources set from several threads, and a queued context paused, resumed and cleared
// while others post and send to it. Under ThreadSanitizer (scripts/test.sh) a race here fails
// the run; everywhere, every task must end and every sender must come back.
#include <gtest/gtest.h>

#include <any>
#include <atomic>
#include <chrono>
#include <latch>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/runtime/main_thread_context.h"
#include "engine/runtime/task_completion_source.h"
#include "engine/runtime/workers.h"
#include "framework/async/testing/async_test.h"
#include "framework/async/internal/work_queue.h"
#include "framework/async/tamsa_synchronization_context.h"

namespace Zarn::Core::Asyncs {
namespace {

using Clock = std::chrono::steady_clock;

struct JobFailed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Awaits on the main thread: a completion from another thread resumes it at the next drain.
engine::Task<int> PlusOne(engine::Task<int> task) {
  const int value = co_await task;
  co_return value + 1;
}

// Drains the main thread's queue until every task has ended; false after thirty seconds.
bool DrainUntilDone(const std::vector<engine::Task<int>>& tasks) {
  const auto giveUp = Clock::now() + std::chrono::seconds(30);
  for (;;) {
    bool done = true;
    for (const engine::Task<int>& task : tasks) done = done && task.IsCompleted();
    if (done) return true;
    if (Clock::now() > giveUp) return false;
    engine::MainThreadContext::Current().Drain();
    std::this_thread::yield();
  }
}

class RealThreadsStressTest : public testing::AsyncEngineTest {
 protected:
  void SetUp() override {
    AsyncEngineTest::SetUp();
    engine::Workers::SetMode(engine::WorkerMode::Threaded);
  }
  void TearDown() override {
    engine::Workers::Shutdown();
    engine::Workers::SetMode(engine::WorkerMode::Inline);
    AsyncEngineTest::TearDown();
  }
};

TEST_F(RealThreadsStressTest, WorkerJobsCompleteOnTheMainThreadWithTheirValuesOrFailures) {
  constexpr int kJobs = 500;
  std::vector<int> written(kJobs, -1);  // each job writes its own slot on a worker
  std::vector<engine::Task<int>> tasks;
  for (int i = 0; i < kJobs; ++i) {
    engine::Task<int> job = engine::Workers::Run([i, &written] {
      written[i] = i;
      if (i % 7 == 0) throw JobFailed("job failed");
      return i * 2;
    });
    tasks.push_back(i % 2 == 0 ? PlusOne(std::move(job)) : std::move(job));
  }
  ASSERT_TRUE(DrainUntilDone(tasks));
  for (int i = 0; i < kJobs; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(written[i], i) << "a completion is seen after its job's writes";
    if (i % 7 == 0) {
      EXPECT_TRUE(tasks[i].IsFaulted());
    } else {
      EXPECT_EQ(tasks[i].Result(), i % 2 == 0 ? i * 2 + 1 : i * 2);
    }
  }
}

TEST_F(RealThreadsStressTest, ACompletionSourceRacedFromSeveralThreadsEndsOnceAndResumesOnce) {
  constexpr int kSources = 300;
  constexpr int kThreads = 4;
  std::vector<engine::TaskCompletionSource<int>> sources(kSources);
  std::vector<engine::Task<int>> awaiting;
  for (const auto& source : sources) awaiting.push_back(PlusOne(source.GetTask()));
  std::vector<std::atomic<int>> wins(kSources);

  std::latch start(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      start.arrive_and_wait();
      for (int s = 0; s < kSources; ++s) {
        bool won = false;
        switch ((s + t) % 3) {
          case 0:
            won = sources[s].TrySetResult(t);
            break;
          case 1:
            won = sources[s].TrySetException(std::make_exception_ptr(JobFailed("lost")));
            break;
          default:
            won = sources[s].TrySetCanceled();
            break;
        }
        if (won) ++wins[s];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  ASSERT_TRUE(DrainUntilDone(awaiting));
  for (int s = 0; s < kSources; ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(wins[s].load(), 1);
    const engine::Task<int> task = sources[s].GetTask();
    if (task.IsCompletedSuccessfully()) {
      EXPECT_EQ(awaiting[s].Result(), task.Result() + 1);
    } else {
      EXPECT_FALSE(awaiting[s].IsCompletedSuccessfully()) << "the failure reached the awaiter";
    }
  }
}

TEST_F(RealThreadsStressTest, AQueuedContextPausedResumedAndClearedUnderPostersAndSenders) {
  TamsaSynchronizationContext context(std::this_thread::get_id());
  const std::thread::id mainThread = std::this_thread::get_id();
  constexpr int kThreads = 4;
  constexpr int kRounds = 300;
  std::atomic<int> ran{0};
  std::atomic<int> offMain{0};
  std::atomic<int> canceled{0};
  std::atomic<int> finished{0};
  std::atomic<bool> calm{false};  // the controller is done: nothing pauses or clears any more
  std::atomic<int> ranWhenCalm{0};
  const auto work = [&](const std::any&) {
    if (std::this_thread::get_id() != mainThread) ++offMain;
    ++ran;
  };

  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < kRounds; ++round) {
        if ((round + t) % 2 == 0) {
          context.Post(work, round);
          continue;
        }
        try {
          context.Send(work, round);
        } catch (const Internal::SendCanceledError&) {
          ++canceled;  // only its type is looked at (see the throwing-Send test)
        }
      }
      // Once the storm is over, the context works as if nothing had happened.
      while (!calm.load()) std::this_thread::yield();
      context.Send([&](const std::any&) { ++ranWhenCalm; }, t);
      ++finished;
    });
  }
  std::thread controller([&] {
    for (int round = 0; round < kRounds; ++round) {
      context.Pause();
      std::this_thread::yield();
      context.Resume();
      if (round % 5 == 0) context.Clear();
    }
    context.Resume();
    calm = true;
    ++finished;
  });

  const auto giveUp = Clock::now() + std::chrono::seconds(30);
  while (finished.load() < kThreads + 1 && Clock::now() < giveUp) {
    context.Update();
    std::this_thread::yield();
  }
  EXPECT_EQ(finished.load(), kThreads + 1) << "a sender or the controller never came back";
  // Releases whatever is still blocked, so the threads can be joined even after a failure.
  context.Resume();
  context.Clear();
  controller.join();
  for (std::thread& thread : threads) thread.join();
  context.Update();

  EXPECT_EQ(offMain.load(), 0);
  EXPECT_EQ(ranWhenCalm.load(), kThreads);
  EXPECT_LE(ran.load() + canceled.load(), kThreads * kRounds);
}

}  // namespace
}  // namespace Zarn::Core::Asyncs
