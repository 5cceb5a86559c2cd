// The executable's sound: silent and deviceless by default, and with --sound played on the
// device (here SDL's "disk" driver, which writes what would be heard to a file) in real time.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "run_game.h"

extern char** environ;

namespace {

class SoundOptionTest : public ::testing::Test {
 protected:
  SoundOptionTest() {
    _folder = tuffin::test::MakeScratchFolder("tuffin-sound");
  }
  ~SoundOptionTest() override { std::filesystem::remove_all(_folder); }

  // Runs the game with the disk driver and `arguments`; returns the exit status, -1 when it did
  // not exit normally.
  int Run(const std::string& arguments) {
    const std::string command = "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + heard().string() +
                                "' '" TUFFIN_EXECUTABLE "' --data-root '" +
                                (_folder / "data").string() + "' " + arguments + " >/dev/null 2>'" +
                                (_folder / "log.txt").string() + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::filesystem::path heard() const { return _folder / "heard.raw"; }
  std::string log() const {
    std::ifstream in(_folder / "log.txt");
    return {std::istreambuf_iterator<char>(in), {}};
  }

  std::filesystem::path _folder;
};

TEST_F(SoundOptionTest, AHeadlessRunOpensNoDevice) {
  EXPECT_EQ(Run("--frames 30"), 0) << log();
  EXPECT_FALSE(std::filesystem::exists(heard()));
  EXPECT_EQ(log().find("Sound"), std::string::npos) << log();
}

TEST_F(SoundOptionTest, WithSoundTheRunIsHeardForAsLongAsItsFramesLast) {
  EXPECT_EQ(Run("--frames 30 --sound"), 0) << log();
  EXPECT_NE(log().find("[Info] Sound plays through the disk driver at 48000 Hz"), std::string::npos)
      << log();
  // Half a second of 48 kHz stereo float, at the least: the frames waited for the device.
  ASSERT_TRUE(std::filesystem::exists(heard()));
  EXPECT_GE(std::filesystem::file_size(heard()), 30u * 800u * 2u * sizeof(float));
}

// Without a sound card the game still tries ALSA when a configuration of the user's could send
// ALSA's default device elsewhere (a Bluetooth speaker, a network sink), wherever ALSA reads it
// from. Here it sends it to ALSA's null device, which plays; with no sound server in reach, ALSA
// is the one driver that can answer.
TEST_F(SoundOptionTest, AnAlsaConfigurationOfTheUsersIsTriedWithoutASoundCard) {
  const std::filesystem::path home = _folder / "home";
  const std::filesystem::path config = _folder / "config";
  const std::vector<std::pair<const char*, std::filesystem::path>> cases{
      {nullptr, home / ".asoundrc"},
      {nullptr, home / ".config" / "alsa" / "asoundrc"},
      {config.c_str(), config / "alsa" / "asoundrc"},
  };
  const tuffin::test::ScopedEnvironment restored{"HOME",
                                                 "XDG_CONFIG_HOME",
                                                 "ALSA_CONFIG_PATH",
                                                 "SDL_AUDIODRIVER",
                                                 "XDG_RUNTIME_DIR",
                                                 "PULSE_SERVER",
                                                 "PIPEWIRE_REMOTE",
                                                 "PIPEWIRE_RUNTIME_DIR"};
  tuffin::test::KeepSoundServersAway(_folder);
  ::setenv("HOME", home.c_str(), 1);
  ::unsetenv("ALSA_CONFIG_PATH");
  ::unsetenv("SDL_AUDIODRIVER");
  for (const auto& [configHome, file] : cases) {
    SCOPED_TRACE(file.string());
    std::filesystem::remove_all(home);
    std::filesystem::remove_all(config);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "pcm.!default { type null }\n";
    if (configHome != nullptr) {
      ::setenv("XDG_CONFIG_HOME", configHome, 1);
    } else {
      ::unsetenv("XDG_CONFIG_HOME");
    }
    const tuffin::test::Outcome outcome = tuffin::test::RunGame(
        {"--sound", "--frames", "3", "--data-root", (_folder / "data").string()});
    EXPECT_EQ(outcome.status, 0) << outcome.errors;
    EXPECT_NE(outcome.errors.find("[Info] Sound plays through the alsa driver"), std::string::npos)
        << outcome.errors;
  }
}

// SDL turns SIGINT and SIGTERM into quit events unless told not to; nobody reads them here.
TEST_F(SoundOptionTest, ASoundRunCanStillBeTerminated) {
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", heard().c_str(), 1);
  std::vector<std::string> arguments = {TUFFIN_EXECUTABLE, "--sound",
                                        "--frames",        "100000000",
                                        "--data-root",     (_folder / "data").string()};
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  ASSERT_EQ(posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);

  // Once the device is playing, the run is asked to end; it must not outlive that for long.
  const auto waitFor = [](auto done) {
    for (int i = 0; i < 1000; ++i) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  };
  EXPECT_TRUE(waitFor(
      [&] { return std::filesystem::exists(heard()) && std::filesystem::file_size(heard()) > 0; }));
  ::kill(child, SIGTERM);
  int status = 0;
  const bool ended = waitFor([&] { return ::waitpid(child, &status, WNOHANG) == child; });
  if (!ended) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
  }
  EXPECT_TRUE(ended);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
}

}  // namespace
