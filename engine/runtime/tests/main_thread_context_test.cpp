/*
 * Checks the main-thread work queue: posted closures wait until the bound thread drains them,
 * while sent ones run at once. The fixture binds the context to the test thread, so the test body
 * plays the main thread and short-lived threads play the others. Tests post, drain by hand, then
 * compare the count Drain returns with the side effects of the closures. The death test does not
 * use the fixture and binds the context itself.
 */
#include "engine/runtime/main_thread_context.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/log_capture.h"
#include "runtime_test_fixture.h"

namespace engine {
namespace {

using MainThreadContextTest = RuntimeTest;

TEST_F(MainThreadContextTest, PostRunsAtTheNextDrainInPostingOrder) {
  std::vector<int> ran;
  context().Post([&] { ran.push_back(1); });
  context().Post([&] { ran.push_back(2); });
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(context().PendingCount(), 2u);

  EXPECT_EQ(context().Drain(), 2u);
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  EXPECT_EQ(context().PendingCount(), 0u);
  EXPECT_EQ(context().Drain(), 0u);
}

TEST_F(MainThreadContextTest, WorkPostedDuringADrainWaitsForTheNextOne) {
  std::vector<std::string> ran;
  context().Post([&] {
    ran.push_back("first");
    context().Post([&] { ran.push_back("posted by first"); });
    // A nested drain must not run it either.
    EXPECT_EQ(context().Drain(), 0u);
  });
  context().Post([&] { ran.push_back("second"); });

  // Two, not three: the item posted by the first closure is left out of the running batch, so the
  // next drain returns 1.
  EXPECT_EQ(context().Drain(), 2u);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(context().Drain(), 1u);
  EXPECT_EQ(ran.back(), "posted by first");
}

TEST_F(MainThreadContextTest, SendRunsInlineAheadOfQueuedWork) {
  std::vector<std::string> ran;
  context().Post([&] { ran.push_back("posted"); });
  context().Send([&] { ran.push_back("sent"); });
  EXPECT_EQ(ran, std::vector<std::string>{"sent"});
  context().Drain();
  EXPECT_EQ(ran, (std::vector<std::string>{"sent", "posted"}));
}

TEST_F(MainThreadContextTest, EscapingExceptionIsLoggedAndTheDrainGoesOn) {
  LogCapture capture;
  bool afterRan = false;
  context().Post([] { throw std::runtime_error("posted work failed"); });
  context().Post([] { throw 42; });
  context().Post([&] { afterRan = true; });

  // Items that throw still count as run, so two failures and one success give 3. The thrown int
  // carries no message, so the log count of 2 is what shows that it was caught as well.
  EXPECT_EQ(context().Drain(), 3u);
  EXPECT_TRUE(afterRan);
  EXPECT_TRUE(capture.Contains(LogLevel::Exception, "posted work failed"));
  EXPECT_EQ(capture.Count(LogLevel::Exception), 2u);
}

TEST_F(MainThreadContextTest, IsMainThreadFollowsTheBinding) {
  EXPECT_TRUE(context().IsMainThread());
  // Starts as true so that the false has to come from the other thread. The join orders that write
  // before the read, so a plain bool is enough.
  bool onOther = true;
  std::thread([&] { onOther = context().IsMainThread(); }).join();
  EXPECT_FALSE(onOther);

  // The reset binds the context to whichever thread calls it. Here that thread then ends, and the
  // test thread has to reset again to become the main thread.
  std::thread([&] { context().ResetForTests(); }).join();
  EXPECT_FALSE(context().IsMainThread());
  context().ResetForTests();
  EXPECT_TRUE(context().IsMainThread());
}

TEST_F(MainThreadContextTest, ResetDropsPendingWorkUnrun) {
  bool ran = false;
  context().Post([&] { ran = true; });
  context().ResetForTests();
  EXPECT_EQ(context().PendingCount(), 0u);
  context().Drain();
  EXPECT_FALSE(ran);
}

TEST_F(MainThreadContextTest, PostsFromManyThreadsEachRunOnceOnTheMainThread) {
  constexpr int kThreads = 4;
  constexpr int kPerThread = 2000;
  std::atomic<int> ran{0};
  std::atomic<bool> offMain{false};
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    posters.emplace_back([&] {
      for (int i = 0; i < kPerThread; ++i) {
        context().Post([&] {
          if (!context().IsMainThread()) {
            offMain = true;
          }
          ++ran;
        });
      }
    });
  }
  // Drain while the posters are still busy, then once more after they are done.
  std::size_t drained = 0;
  // These passes only create overlap with the posters and need not empty the queue. Whatever they
  // miss is taken by the drain after the joins, so the sum is exactly 4 * 2000 = 8000.
  for (int pass = 0; pass < 50; ++pass) {
    drained += context().Drain();
  }
  for (auto& poster : posters) {
    poster.join();
  }
  drained += context().Drain();
  EXPECT_EQ(drained, static_cast<std::size_t>(kThreads * kPerThread));
  EXPECT_EQ(ran.load(), kThreads * kPerThread);
  EXPECT_FALSE(offMain.load());
}

TEST_F(MainThreadContextTest, DrainOffTheMainThreadRunsNothing) {
  LogCapture capture;
  bool ran = false;
  context().Post([&] { ran = true; });
  // Starts at 1 so that the expected 0 has to come from Drain.
  std::size_t count = 1;
  std::thread([&] { count = context().Drain(); }).join();
  EXPECT_EQ(count, 0u);
  EXPECT_FALSE(ran);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "off the main thread"));
}

TEST(MainThreadContextDeathTest, SendOffTheMainThreadIsAnError) {
  // The threadsafe style runs the death test in a freshly started process instead of carrying on
  // from a bare fork, which matters because the statement starts a thread.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  MainThreadContext& context = MainThreadContext::Current();
  context.ResetForTests();
  LogCapture capture;
  std::atomic<bool> ran{false};
  // Debug builds assert; optimised builds log the error and drop the work.
  EXPECT_DEBUG_DEATH({ std::thread([&] { context.Send([&] { ran = true; }); }).join(); },
                     "off the main thread");
  // With NDEBUG the statement runs in this process, so the flag and the capture see its effects.
  // Otherwise it runs in a child process whose memory and log are not visible here, hence the
  // conditional check below.
  EXPECT_FALSE(ran.load());
#ifdef NDEBUG
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "off the main thread"));
#endif
}

}  // namespace
}  // namespace engine
