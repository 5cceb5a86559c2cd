// The debugging controller as the game meets it: the project context initializes it first, the
// game's logging reads its configuration, and debug-only objects follow the build.

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/di/scopes.h"
#include "engine/log/log.h"
#include "engine/platform/application.h"
#include "engine/runtime/main_thread_context.h"
#include "engine/scene/scene_manager.h"
#include "engine/testing/content_folder.h"
#include "shell/debugging/debugging_controller.h"
#include "shell/debugging/thread_log.h"
#include "shell/testing/project_content.h"
#include "shell/testing/shell_test_engine.h"

namespace TuffinWickley::Debugging {
namespace {

using Shell::testing::ProjectContent;

// A scene with a debug-only panel.
constexpr const char* kToolsScene = R"({"objects": [
  {"name": "Panel", "components": [{"type": "TuffinWickley.Debugging.DebuggingObject"}]}]})";

// Runs the tests in a shell engine with a content folder opened on demand. A test that needs a
// configuration calls StartProject; one that doesn't sees logging as it is before the controller
// initializes.
class DebuggingTest : public Shell::testing::ShellTestEngine {
 protected:
  // Opens a content folder with this project context and makes the context, as the first scene
  // load does.
  void StartProject(const ProjectContent& project) {
    // Drops the folder of an earlier StartProject, so one test can start several projects in turn.
    content.emplace();
    project.WriteTo(*content);
    content->File("scenes/Tools.scene.json", kToolsScene);
    ASSERT_TRUE(content->Open());
    // Asked for only for its effect: making the container builds the project context, which
    // initializes the debugging controller.
    static_cast<void>(engine::Injection::ProjectContainer());
  }

  // A new engine whose project context's configuration says `showLogs`, with the log cleared.
  void RestartWithShowLogs(bool showLogs) {
    // Called by hand because a test may go through several engines; the fixture's own TearDown
    // then ends the last one.
    TearDown();
    SetUp();
    ProjectContent project;
    // With false this gives {"showLogs": false}.
    project.debuggingConfigFields =
        std::string(R"({"showLogs": )") + (showLogs ? "true" : "false") + "}";
    StartProject(project);
    // Drops what startup wrote, so the test compares only its own lines.
    logs().Clear();
  }

  static DebuggingController& Controller() {
    // With no controller in the world, at(0) throws instead of reading past the end.
    return *engine::World::FindAll<DebuggingController>(true).at(0);
  }

  // The messages written at Info level, in order.
  std::vector<std::string> InfoLines() {
    std::vector<std::string> lines;
    for (const engine::LogRecord& record : logs().Records()) {
      // Errors and warnings are left out, so they don't disturb the comparison of logged lines.
      if (record.level == engine::LogLevel::Info) lines.push_back(record.message);
    }
    return lines;
  }

  // Empty until a test opens it. It stays in place while the engine restarts, until StartProject
  // replaces it.
  std::optional<engine::testing::ContentFolder> content;
};

// StartProject isn't called, so there is no configuration to turn logging off and both overloads
// write.
TEST_F(DebuggingTest, BeforeInitializeTheGamesLogAlwaysWritesWithTheSenderInBrackets) {
  DebuggingController::Log("Saves", "loaded");
  DebuggingController::Log("plain");
  EXPECT_EQ(InfoLines(), (std::vector<std::string>{"[Saves] loaded", "plain"}));
}

TEST_F(DebuggingTest, FromInitializeOnShowLogsDecides) {
  for (const bool showLogs : {true, false}) {
    SCOPED_TRACE(showLogs);
    // A new engine for each pass keeps the configuration and lines of the first pass out of the
    // second.
    RestartWithShowLogs(showLogs);
    DebuggingController::Log("Saves", "loaded");
    DebuggingController::Log("plain");
    const std::vector<std::string> written{"[Saves] loaded", "plain"};
    EXPECT_EQ(InfoLines(), showLogs ? written : std::vector<std::string>());
  }
}

// A task's continuation may log on another thread: the configuration in use still decides, and
// the engine is only ever touched on the main thread.
TEST_F(DebuggingTest, ALineLoggedOnAnotherThreadIsDecidedAndWrittenOnTheMainThread) {
  for (const bool showLogs : {true, false}) {
    SCOPED_TRACE(showLogs);
    RestartWithShowLogs(showLogs);
    std::mutex mutex;
    std::vector<std::thread::id> writers;
    // The sink runs on the thread that writes the line, so the id it records tells where the
    // writing happened. The message check keeps other engine lines out of the list.
    const engine::Log::SinkId sink = engine::Log::AddSink([&](const engine::LogRecord& record) {
      if (record.message != "[Analytics] ready") return;
      const std::lock_guard lock(mutex);
      writers.push_back(std::this_thread::get_id());
    });
    // The join makes sure the line is already posted when Step runs the next frame, where it is
    // decided and written.
    std::thread([] { DebuggingController::Log("Analytics", "ready"); }).join();
    Step();
    // The sink holds references to the mutex and the list, so it has to go before they leave scope
    // at the end of the pass.
    engine::Log::RemoveSink(sink);

    EXPECT_EQ(InfoLines(), showLogs ? std::vector<std::string>{"[Analytics] ready"}
                                    : std::vector<std::string>());
    const std::lock_guard lock(mutex);
    // With logs on there is one entry, the id of this thread, although the worker made the call.
    // With logs off the list is empty.
    EXPECT_EQ(writers, showLogs ? std::vector<std::thread::id>{std::this_thread::get_id()}
                                : std::vector<std::thread::id>());
  }
}

// Work that leaves the main thread takes a ThreadLog: its line is decided and written on its own
// thread, at once, without reading the engine.
TEST_F(DebuggingTest, ALineLoggedThroughAThreadLogIsDecidedAndWrittenOnItsOwnThread) {
  for (const bool showLogs : {true, false}) {
    SCOPED_TRACE(showLogs);
    RestartWithShowLogs(showLogs);
    const ThreadLog log = DebuggingController::ThreadLogging();
    // Counted before the worker logs, so tasks already waiting don't affect the later comparison.
    const std::size_t pending = engine::MainThreadContext::Current().PendingCount();
    std::mutex mutex;
    std::vector<std::thread::id> writers;
    const engine::Log::SinkId sink = engine::Log::AddSink([&](const engine::LogRecord&) {
      const std::lock_guard lock(mutex);
      writers.push_back(std::this_thread::get_id());
    });
    std::thread::id worker;
    // The log is captured by value, and the copy shares the switch. The worker's id is set by
    // reference and is read only after the join.
    std::thread([&worker, log] {
      worker = std::this_thread::get_id();
      log.Log("Analytics", "ready");
      log.Log("plain");
    }).join();
    engine::Log::RemoveSink(sink);

    // Step hasn't been called since the worker ran, so a line that had been posted would be
    // missing here.
    EXPECT_EQ(InfoLines(), showLogs ? (std::vector<std::string>{"[Analytics] ready", "plain"})
                                    : std::vector<std::string>())
        << "written before any frame";
    EXPECT_EQ(engine::MainThreadContext::Current().PendingCount(), pending) << "nothing posted";
    const std::lock_guard lock(mutex);
    // Two entries of the worker's id, one for each of its two lines.
    EXPECT_EQ(writers, showLogs ? (std::vector<std::thread::id>{worker, worker})
                                : std::vector<std::thread::id>());
  }
}

TEST_F(DebuggingTest, AThreadLogFollowsTheConfigurationOfTheEngineThatMadeIt) {
  // Made while the switch still has its starting value, true. Initialize later stores false in the
  // same atomic, which this log then sees.
  const ThreadLog early = DebuggingController::ThreadLogging();
  ProjectContent project;
  project.debuggingConfigFields = R"({"showLogs": false})";
  StartProject(project);
  logs().Clear();
  std::thread([early] { early.Log("early"); }).join();
  EXPECT_TRUE(InfoLines().empty()) << "made before Initialize, it follows what Initialize set";

  // The old engine's state goes away here, but the early log still shares ownership of its switch,
  // which stays false.
  TearDown();
  SetUp();  // a new engine without a configuration, whose logging writes
  std::thread([early] { early.Log("late"); }).join();
  // This log takes the new engine's switch, still true because no project was started, so "new" is
  // written and "late" is not.
  DebuggingController::ThreadLogging().Log("new");
  EXPECT_EQ(InfoLines(), std::vector<std::string>{"new"})
      << "a line of work the old engine started is still decided by its configuration";
}

TEST_F(DebuggingTest, TheConfigurationInUseComesWithInitializeAndEachEngineStartsWithoutOne) {
  EXPECT_EQ(DebuggingController::debuggingConfig(), nullptr);
  EXPECT_EQ(DebuggingController::GetDebugPlatform(), engine::RuntimePlatform::Android);

  ProjectContent project;
  // The 8 reads back as IPhone below. That differs from the Android fallback checked above, so the
  // test can't pass on the fallback.
  project.debuggingConfigFields = R"({"platform": 8})";  // stored as its number
  StartProject(project);
  ASSERT_NE(DebuggingController::debuggingConfig(), nullptr);
  EXPECT_EQ(DebuggingController::debuggingConfig()->name(), "DebuggingConfig");
  EXPECT_EQ(DebuggingController::GetDebugPlatform(), engine::RuntimePlatform::IPhone);

  TearDown();
  SetUp();
  // The configuration is kept in the engine's context, so nothing of the first project carries
  // over.
  EXPECT_EQ(DebuggingController::debuggingConfig(), nullptr);
}

TEST_F(DebuggingTest, WithoutAConfigurationItSaysSoAndLoggingStaysOn) {
  ProjectContent project;
  project.withDebuggingConfig = false;
  // Build type 2 is Debug, which makes IsDebug true whatever the release flag falls back to.
  project.buildInfoFields = R"({"_buildInfo": {"buildType": 2}})";
  StartProject(project);
  EXPECT_TRUE(logs().Contains(engine::LogLevel::Error, "no debugging configuration"));
  EXPECT_TRUE(Controller().IsDebug()) << "the build type alone decides";
  // Cleared only after the error has been checked, since this drops it as well.
  logs().Clear();
  DebuggingController::Log("Saves", "loaded");
  EXPECT_EQ(InfoLines(), std::vector<std::string>{"[Saves] loaded"});
}

// One combination of build type and release flag. The last member is the expected answer for
// IsDebug, the console and the panel alike; the name becomes the end of the test's name.
struct BuildCase {
  const char* name;
  int buildType;  // None 0, Release 1, Debug 2
  bool isDebugOnRelease;
  bool debug;
};

class DebugOnlyObjectsTest : public DebuggingTest,
                             public ::testing::WithParamInterface<BuildCase> {};

TEST_P(DebugOnlyObjectsTest, TheConsoleAndEveryDebuggingObjectFollowTheBuild) {
  const BuildCase& c = GetParam();
  ProjectContent project;
  // For build type 1 this gives {"_buildInfo": {"buildType": 1}}.
  project.buildInfoFields = R"({"_buildInfo": {"buildType": )" + std::to_string(c.buildType) + "}}";
  project.debuggingConfigFields =
      std::string(R"({"isDebugOnRelease": )") + (c.isDebugOnRelease ? "true" : "false") + "}";
  StartProject(project);
  // Loaded after the project context is up, so the panel has a controller to ask when it starts.
  engine::SceneManager::LoadScene("scenes/Tools.scene.json");
  Step();

  EXPECT_EQ(Controller().IsDebug(), c.debug);
  // The console is switched by the controller's Initialize and the panel by its own Start, so
  // these two checks cover separate paths.
  EXPECT_EQ(FindObject("DebugConsole")->activeSelf(), c.debug);
  EXPECT_EQ(FindObject("Panel")->activeSelf(), c.debug);
  EXPECT_FALSE(logs().Contains(engine::LogLevel::Error, ""));
}

// ReleaseWithDebugTools is the case where the flag decides: build type 1 gives false, and the flag
// turns it to true. Unknown shows that build type 0 counts as not debug.
INSTANTIATE_TEST_SUITE_P(Builds, DebugOnlyObjectsTest,
                         ::testing::Values(BuildCase{"Debug", 2, false, true},
                                           BuildCase{"Release", 1, false, false},
                                           BuildCase{"ReleaseWithDebugTools", 1, true, true},
                                           BuildCase{"Unknown", 0, false, false}),
                         [](const ::testing::TestParamInfo<BuildCase>& build) {
                           // GoogleTest needs these names to be unique and made of letters, digits
                           // and underscores.
                           return std::string(build.param.name);
                         });

TEST_F(DebuggingTest, ADebuggingObjectWithoutAControllerHides) {
  // Opens the folder directly instead of through StartProject, so no project context is written
  // and the panel starts with a null controller.
  ASSERT_TRUE(content.emplace().File("scenes/Tools.scene.json", kToolsScene).Open());
  engine::SceneManager::LoadScene("scenes/Tools.scene.json");
  Step();
  EXPECT_FALSE(FindObject("Panel")->activeSelf());
}

}  // namespace
}  // namespace TuffinWickley::Debugging
