/*
 * Checks what Log delivers to its sinks and to stderr. Most tests hold a LogCapture, which is
 * itself a sink, write some lines and then compare the records; others add bare sinks to test
 * removal, logging from inside a sink, and exceptions. Sinks and the stderr switch belong to the
 * whole process, so each test removes the sinks it adds, and the fixture turns stderr off before a
 * test and on again after it.
 */
#include "engine/log/log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/log_capture.h"

namespace engine {
namespace {

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetStderrEnabled(false); }
  void TearDown() override { Log::SetStderrEnabled(true); }
};

TEST_F(LogTest, EachLevelReachesSinksWithItsMessage) {
  LogCapture capture;
  Log::Info("info line");
  Log::Warning("warning line");
  Log::Error("error line");

  const auto records = capture.Records();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].level, LogLevel::Info);
  EXPECT_EQ(records[0].message, "info line");
  EXPECT_EQ(records[1].level, LogLevel::Warning);
  EXPECT_EQ(records[2].level, LogLevel::Error);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "warn"));
  EXPECT_FALSE(capture.Contains(LogLevel::Info, "warn"));
  EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
  capture.Clear();
  EXPECT_TRUE(capture.Records().empty());
}

// Not derived from std::exception, so it has no what() and takes the "Unknown exception" path.
struct CustomError {};

TEST_F(LogTest, ExceptionLogsWhatOfAnyStdExceptionAndSurvivesForeignOnes) {
  LogCapture capture;
  Log::Exception(std::make_exception_ptr(std::out_of_range("index 7 out of range")));
  Log::Exception(std::make_exception_ptr(CustomError{}));
  // A null pointer holds nothing to rethrow, so it is reported as an Error record instead of an
  // Exception one.
  Log::Exception(nullptr);

  const auto records = capture.Records();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].level, LogLevel::Exception);
  EXPECT_EQ(records[0].message, "index 7 out of range");
  EXPECT_EQ(records[1].level, LogLevel::Exception);
  EXPECT_EQ(records[1].message, "Unknown exception");
  EXPECT_EQ(records[2].level, LogLevel::Error);
}

TEST_F(LogTest, DefaultSinkWritesLevelInBrackets) {
  // The fixture has turned stderr off, so a test that reads it must turn it on first.
  Log::SetStderrEnabled(true);
  ::testing::internal::CaptureStderr();
  Log::Warning("watch out");
  Log::Exception(std::make_exception_ptr(std::runtime_error("boom")));
  const std::string written = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(written, "[Warning] watch out\n[Exception] boom\n");
}

TEST_F(LogTest, ALineAboutAnObjectCarriesItsContextAndShowsItAfterTheMessage) {
  LogCapture capture;
  Log::SetStderrEnabled(true);
  ::testing::internal::CaptureStderr();
  Log::Error("bastard instance", LogContext{"SceneObject 'Piece' (id 7)"});
  Log::Warning("about nothing", LogContext{});
  const std::string written = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(written,
            "[Error] bastard instance (context: SceneObject 'Piece' (id 7))\n"
            "[Warning] about nothing\n");

  const auto records = capture.Records();
  ASSERT_EQ(records.size(), 2u);
  // The context is kept apart from the message and joined to it only by Text(), so a search for
  // the message is not affected by it.
  EXPECT_EQ(records[0].message, "bastard instance") << "the message stays as it was written";
  EXPECT_EQ(records[0].context, "SceneObject 'Piece' (id 7)");
  EXPECT_EQ(records[1].context, "");
  EXPECT_EQ(records[1].Text(), "about nothing");
}

TEST_F(LogTest, RemovedSinkReceivesNothingMore) {
  std::vector<std::string> seen;
  const Log::SinkId id = Log::AddSink([&](const LogRecord& r) { seen.push_back(r.message); });
  Log::Info("first");
  // The sink refers to a local vector, so it must be gone before the test returns.
  Log::RemoveSink(id);
  Log::Info("second");
  Log::RemoveSink(id);  // a second removal is harmless
  EXPECT_EQ(seen, std::vector<std::string>{"first"});
}

TEST_F(LogTest, SinkMayLogAndRemoveSinksDuringDelivery) {
  LogCapture capture;
  std::vector<std::string> laterSeen;
  // Captured by reference because the first sink needs this id before it is known: the second sink
  // has to be added later to come after it in delivery order.
  Log::SinkId later = 0;
  bool relogged = false;
  const Log::SinkId first = Log::AddSink([&](const LogRecord& r) {
    if (r.message == "trigger") {
      // The record goes to a snapshot of the sinks that still includes the later one, so it is the
      // removed mark, not its absence from the list, that makes delivery skip it.
      Log::RemoveSink(later);  // removed before its turn in this very delivery
      if (!relogged) {
        relogged = true;
        // This nested call runs on a thread that already holds the log's mutex, which works
        // because the mutex is recursive. It is delivered in full before "trigger" moves on to the
        // next sink.
        Log::Info("from inside a sink");
      }
    }
  });
  later = Log::AddSink([&](const LogRecord& r) { laterSeen.push_back(r.message); });

  Log::Info("trigger");
  Log::RemoveSink(first);

  EXPECT_TRUE(capture.Contains(LogLevel::Info, "from inside a sink"));
  EXPECT_TRUE(laterSeen.empty());
}

TEST_F(LogTest, ThrowingSinkDoesNotStopOtherSinks) {
  LogCapture capture;
  const Log::SinkId id = Log::AddSink([](const LogRecord&) { throw std::runtime_error("sink"); });
  // Sinks are called in the order they were added, so the throwing one stands between the two
  // captures. This one receives the record only if delivery goes on after the exception.
  LogCapture after;
  Log::Error("still delivered");
  Log::RemoveSink(id);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "still delivered"));
  EXPECT_TRUE(after.Contains(LogLevel::Error, "still delivered"));
}

TEST_F(LogTest, ConcurrentWritersLoseNoRecordAndCapturesComeAndGo) {
  LogCapture capture;
  constexpr int kThreads = 4;
  constexpr int kPerThread = 500;
  std::atomic<bool> stop{false};
  // Short-lived captures added and removed while others write: a destroyed capture must never be
  // called afterwards (AddressSanitizer would report it).
  std::thread churn([&] {
    while (!stop.load()) {
      LogCapture transient;
      // Written at Info level so that these lines stay out of the Warning count at the end.
      Log::Info("churn");
    }
  });
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t) {
    // The index is captured by value because the loop changes it while the threads run.
    writers.emplace_back([t] {
      for (int i = 0; i < kPerThread; ++i) {
        Log::Warning("writer " + std::to_string(t));
      }
    });
  }
  for (auto& w : writers) {
    w.join();
  }
  // Set only after the writers have finished, so captures can come and go for as long as they
  // write.
  stop = true;
  churn.join();
  // 4 threads with 500 lines each make 2000 warnings, and a single lost or doubled record would
  // change the count.
  EXPECT_EQ(capture.Count(LogLevel::Warning), static_cast<std::size_t>(kThreads * kPerThread));
}

}  // namespace
}  // namespace engine
