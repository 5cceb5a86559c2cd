// The executable's window: `--window` opens it (here on a private Xvfb), the run lasts until the
// window is closed the way a window manager closes it, and then ends with status 0. Without a
// display the run says so once and goes on headless.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/testing/leak_checked.h"
#include "engine/testing/virtual_display.h"
#include "run_game.h"
#include "x11_windows.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

class WindowOptionTest : public ::testing::Test {
 protected:
  WindowOptionTest() {
    _folder = tuffin::test::MakeScratchFolder("tuffin-window");
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::setenv("SDL_AUDIODRIVER", "disk", 1);  // a windowed run plays sound; here into a file
    ::setenv("SDL_DISKAUDIOFILE", (_folder / "heard.raw").c_str(), 1);
#if defined(ENGINE_TESTING_LEAK_CHECKED)
    // As in the engine's window tests: no Mesa under the leak checker.
    ::setenv("SDL_RENDER_DRIVER", "software", 0);
    ::setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
#endif
  }
  ~WindowOptionTest() override { std::filesystem::remove_all(_folder); }

  std::string dataRoot() const { return (_folder / "data").string(); }

  std::filesystem::path _folder;
};

TEST_F(WindowOptionTest, ClosingTheWindowEndsTheRunWithStatusZero) {
  const char* desktop = std::getenv("DISPLAY");
  const bool privateDisplay = desktop == nullptr || *desktop == '\0';
  const engine::testing::VirtualDisplay virtualDisplay;
  if (!virtualDisplay.available()) GTEST_SKIP() << "No X display: " << virtualDisplay.reason();

  std::vector<std::string> arguments = {TUFFIN_EXECUTABLE, "--window", "--data-root", dataRoot()};
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const std::filesystem::path errors = _folder / "errors.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t child = 0;
  ASSERT_EQ(posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);

  std::uint64_t window = 0;
  int status = 0;
  bool ended = false;
  for (const auto deadline = Clock::now() + std::chrono::seconds(60);
       window == 0 && !ended && Clock::now() < deadline;) {
    window = tuffin::test::FindTopLevelWindow("Tuffin");
    ended = ::waitpid(child, &status, WNOHANG) == child;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_NE(window, 0u) << "the window never opened";
  EXPECT_FALSE(ended) << "the run ended before its window was closed";
  // A second of the game in its window, then the close button.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_EQ(::waitpid(child, &status, WNOHANG), 0) << "the run did not wait for the close";
  if (window != 0) {
    EXPECT_TRUE(tuffin::test::AskWindowToClose(window));
  }

  for (const auto deadline = Clock::now() + std::chrono::seconds(30);
       !ended && Clock::now() < deadline;) {
    ended = ::waitpid(child, &status, WNOHANG) == child;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!ended) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
  }
  std::string log;
  if (std::FILE* file = std::fopen(errors.c_str(), "r")) {
    std::array<char, 4096> buffer{};
    std::size_t count = 0;
    while ((count = std::fread(buffer.data(), 1, buffer.size(), file)) > 0)
      log.append(buffer.data(), count);
    std::fclose(file);
  }
  ASSERT_TRUE(ended) << "the run outlived its window\n" << log;
  ASSERT_TRUE(WIFEXITED(status)) << status << "\n" << log;
  EXPECT_EQ(WEXITSTATUS(status), 0) << log;
  // The screen's size on the private display (1920 x 1080); a desktop may have less room, and
  // the window is made smaller to fit it.
  const std::string shown = privateDisplay ? "[Info] The game shows in a window of 1920 x 1080"
                                           : "[Info] The game shows in a window of ";
  EXPECT_NE(log.find(shown), std::string::npos) << log;
  EXPECT_NE(log.find("[Info] Sound plays through the disk driver"), std::string::npos) << log;
  EXPECT_NE(log.find("[Info] The window was closed"), std::string::npos) << log;
  EXPECT_NE(log.find("[Info] Quit requested"), std::string::npos) << log;
}

// Without a display the window says so in one line, and the run goes on headless for its frames.
// SDL is left to choose its driver, as on a player's machine, and never shows the game on its
// offscreen one; nothing but the game's own log lines reaches the console.
TEST_F(WindowOptionTest, WithoutADisplayTheRunSaysSoOnceAndGoesOnHeadless) {
  ::unsetenv("SDL_VIDEODRIVER");
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);  // the disk driver has its own say on the console
  struct Case {
    const char* display;         // DISPLAY, or nullptr
    const char* waylandDisplay;  // WAYLAND_DISPLAY, or nullptr
    const char* reason;
  };
  const std::vector<Case> cases{
      {nullptr, nullptr, "there is no display: neither DISPLAY nor WAYLAND_DISPLAY is set"},
      {":4711", nullptr, "no display could be opened at DISPLAY=:4711"},
      {nullptr, "tuffin-nobody", "no display could be opened at WAYLAND_DISPLAY=tuffin-nobody"},
  };
  ::setenv("XDG_RUNTIME_DIR", _folder.c_str(), 1);  // where a Wayland display's socket would be
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    for (const auto& [name, value] :
         {std::pair{"DISPLAY", c.display}, std::pair{"WAYLAND_DISPLAY", c.waylandDisplay}}) {
      if (value != nullptr) {
        ::setenv(name, value, 1);
      } else {
        ::unsetenv(name);
      }
    }
    const tuffin::test::Outcome outcome =
        tuffin::test::RunGame({"--window", "--frames", "30", "--data-root", dataRoot()});
    EXPECT_EQ(outcome.status, 0) << outcome.errors;
    const std::string notice = std::string("[Warning] No window could be opened (") + c.reason +
                               "); the game runs headless";
    int notices = 0;
    for (const std::string& line : tuffin::test::Lines(outcome.errors)) {
      notices += line.find("window") != std::string::npos ? 1 : 0;
      EXPECT_TRUE(line.starts_with("[Info] ") || line.starts_with("[Warning] ")) << line;
    }
    EXPECT_EQ(notices, 1) << outcome.errors;
    EXPECT_NE(outcome.errors.find(notice + "\n"), std::string::npos) << outcome.errors;
    EXPECT_TRUE(outcome.output.starts_with("tuffin: ran 30 frames in scene First"))
        << outcome.output;
  }
}

// With neither a sound card nor a sound server, the sound libraries' own complaints stay off the
// console: the one warning that the game runs silent is all a player reads about it. A sound
// server this machine may run is kept out of reach, and so is an ALSA configuration of the user's.
TEST_F(WindowOptionTest, WithoutASoundCardOnlyTheGamesWarningIsPrinted) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", error)) {
    if (entry.path().filename().string().starts_with("controlC")) {
      GTEST_SKIP() << "this machine has a sound card";
    }
  }
  for (const char* machineConfig : {"/etc/asound.conf", "/usr/etc/asound.conf"}) {
    if (std::filesystem::exists(machineConfig, error)) {
      GTEST_SKIP() << "this machine configures ALSA in " << machineConfig;
    }
  }
  const tuffin::test::ScopedEnvironment restored{
      "HOME",         "XDG_CONFIG_HOME", "ALSA_CONFIG_PATH",    "XDG_RUNTIME_DIR",
      "PULSE_SERVER", "PIPEWIRE_REMOTE", "PIPEWIRE_RUNTIME_DIR"};
  ::unsetenv("SDL_AUDIODRIVER");
  ::unsetenv("SDL_VIDEODRIVER");
  tuffin::test::KeepSoundServersAway(_folder);
  ::setenv("HOME", _folder.c_str(), 1);
  ::unsetenv("XDG_CONFIG_HOME");
  ::unsetenv("ALSA_CONFIG_PATH");
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  const tuffin::test::Outcome outcome =
      tuffin::test::RunGame({"--window", "--frames", "30", "--data-root", dataRoot()});
  EXPECT_EQ(outcome.status, 0) << outcome.errors;
  int soundLines = 0;
  for (const std::string& line : tuffin::test::Lines(outcome.errors)) {
    EXPECT_TRUE(line.starts_with("[Info] ") || line.starts_with("[Warning] ")) << line;
    const bool aboutSound =
        line.find("Sound") != std::string::npos || line.find("sound") != std::string::npos;
    soundLines += aboutSound ? 1 : 0;
  }
  EXPECT_EQ(soundLines, 1) << outcome.errors;
}

}  // namespace
