// A child process saves a record in a loop and is killed at random moments. Every next start must
// load the last save the child finished or the one it was writing, never a damaged record, and
// must leave none of the writes' temporary files behind.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/event/delegate.h"
#include "engine/platform/atomic_replace.h"
#include "engine/platform/paths.h"
#include "engine/reflect/type_builder.h"
#include "framework/services/storage/zarn_user_model.h"
#include "framework/services/storage/zarn_user_model_exceptions.h"
#include "storage_fixture.h"

namespace Zarn::Storage::UserModel {
namespace {

struct SaveCounter {
  std::int32_t saves = 0;
  // A small record: most of a save's time is then its write, which the kills should cut short.
  std::string padding = std::string(1024, 'p');
  static void Describe(engine::TypeBuilder<SaveCounter>& b) {
    b.field("saves", &SaveCounter::saves).field("padding", &SaveCounter::padding);
  }
};

using SaveCounterModel = ZarnUserModel<SaveCounter>;

// The child: saves 'from + 1', 'from + 2', ... and reports each finished save on `report`. It
// stops only when killed, when the parent is gone, or after a minute.
[[noreturn]] void SaveUntilKilled(std::int32_t from, int report) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  SaveCounterModel model;
  for (std::int32_t saves = from + 1; std::chrono::steady_clock::now() < giveUp; ++saves) {
    model.userData().saves = saves;
    model.Save();
    if (::write(report, &saves, sizeof saves) != static_cast<ssize_t>(sizeof saves)) break;
  }
  ::_exit(0);
}

// The last save the child reported, once its end of the pipe is closed; 0 for none.
std::int32_t LastReported(int report) {
  std::int32_t last = 0;
  std::int32_t value = 0;
  while (::read(report, &value, sizeof value) == static_cast<ssize_t>(sizeof value)) last = value;
  return last;
}

bool WaitForFirstReport(int report, std::int32_t& first) {
  pollfd readable{report, POLLIN, 0};
  return ::poll(&readable, 1, 10'000) == 1 &&
         ::read(report, &first, sizeof first) == static_cast<ssize_t>(sizeof first);
}

std::size_t TemporaryFilesIn(const std::filesystem::path& folder) {
  std::size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (engine::IsReplacementTemporaryName(entry.path().filename().string())) ++count;
  }
  return count;
}

class KillDuringSaveTest : public Zarn::Storage::testing::StorageTest {
 protected:
  KillDuringSaveTest() { Subscribe(); }

  // The event lives in the engine: each start of the program needs the subscription again.
  void Subscribe() {
    ZarnUserModelExceptionsHandler::exception() +=
        engine::Lambda([this](const ZarnUserModelExceptionArgs& args) { events.push_back(args); });
  }

  // What a fresh start of the program does with the data root.
  void Restart() {
    StorageTest::Restart();
    Subscribe();
  }

  std::vector<ZarnUserModelExceptionArgs> events;
};

TEST_F(KillDuringSaveTest, EveryStartLoadsTheLastOrTheInFlightSaveAndLeavesNoTemporaryFile) {
  constexpr int kKills = 40;
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> pause(0, 20'000);  // microseconds after the first save

  std::int32_t loaded = 0;
  int interrupted = 0;  // kills that left a temporary file: the test reached mid-write
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipe[0]);
      SaveUntilKilled(loaded, pipe[1]);
    }
    ::close(pipe[1]);
    std::int32_t first = 0;
    const bool started = WaitForFirstReport(pipe[0], first);
    std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    const std::int32_t reported = std::max(first, LastReported(pipe[0]));
    ::close(pipe[0]);
    ASSERT_TRUE(started) << "the child never saved";
    ASSERT_TRUE(WIFSIGNALED(status));

    interrupted += TemporaryFilesIn(filesFolder()) > 0 ? 1 : 0;
    Restart();
    EXPECT_EQ(TemporaryFilesIn(filesFolder()), 0u);
    SaveCounterModel model;
    model.Load();
    ASSERT_TRUE(events.empty()) << events.front().FormatMessage();
    EXPECT_TRUE(model.userData().saves == reported || model.userData().saves == reported + 1)
        << "loaded " << model.userData().saves << ", last finished save " << reported;
    EXPECT_FALSE(std::filesystem::exists(filesFolder() / "SaveCounter.unreadable"));
    loaded = model.userData().saves;
  }
  RecordProperty("interrupted_writes", interrupted);
  EXPECT_GT(interrupted, 0) << "no kill landed inside a write; the test showed too little";
}

}  // namespace
}  // namespace Zarn::Storage::UserModel
