#pragma once

// Runs the built game executable as a user would, for the tests of its command line.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace tuffin::test {

struct Outcome {
  int status = -1;  // the exit status; -1 when the run did not exit normally
  std::string errors;
  std::string output;
};

// A fresh folder under the system's temporary folder, named from `prefix`, for one test's data
// root, pictures and recordings; the test removes it.
inline std::filesystem::path MakeScratchFolder(std::string_view prefix) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  return ::mkdtemp(pattern.data());
}

// The lines of `text`, without their line ends.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Puts the environment variables it names back as they were when it goes, set or not, for a test
// that changes them for the runs it starts.
class ScopedEnvironment {
 public:
  ScopedEnvironment(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      const char* value = std::getenv(name);
      _saved.emplace_back(name,
                          value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
  ~ScopedEnvironment() {
    for (const auto& [name, value] : _saved) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

// Leaves the runs started after it no sound server to reach, whatever runs on this machine:
// PulseAudio is sent to a socket in `folder` that does not exist (which also keeps it from
// starting a server of its own), and PipeWire looks for its socket in `folder`. It sets
// XDG_RUNTIME_DIR, PULSE_SERVER, PIPEWIRE_REMOTE and PIPEWIRE_RUNTIME_DIR.
inline void KeepSoundServersAway(const std::filesystem::path& folder) {
  ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
  ::setenv("PULSE_SERVER", ("unix:" + (folder / "no-sound-server").string()).c_str(), 1);
  ::unsetenv("PIPEWIRE_REMOTE");
  ::unsetenv("PIPEWIRE_RUNTIME_DIR");
}

// A run of the game that goes on while the test looks at it, its stdout thrown away. The
// destructor kills it if it is still running.
class RunningGame {
 public:
  explicit RunningGame(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), TUFFIN_EXECUTABLE);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    std::array<int, 2> pipe{};
    EXPECT_EQ(::pipe2(pipe.data(), O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    EXPECT_EQ(posix_spawn(&_pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    _errors = pipe[0];
  }
  RunningGame(const RunningGame&) = delete;
  RunningGame& operator=(const RunningGame&) = delete;
  ~RunningGame() {
    if (_pid > 0) {
      ::kill(_pid, SIGKILL);
      ::waitpid(_pid, nullptr, 0);
    }
    if (_errors >= 0) ::close(_errors);
  }

  // Reads what the game writes to stderr until it has written `text`, for at most `limit`;
  // whether it did.
  bool WaitForErrorText(std::string_view text, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (_collected.find(text) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      pollfd readable{_errors, POLLIN, 0};
      if (left.count() <= 0 || ::poll(&readable, 1, static_cast<int>(left.count())) != 1 ||
          !ReadSome()) {
        return false;
      }
    }
    return true;
  }

  bool Running() const { return _pid > 0 && ::waitpid(_pid, nullptr, WNOHANG) == 0; }

  void Kill() {
    ::kill(_pid, SIGKILL);
    ::waitpid(_pid, nullptr, 0);
    _pid = -1;
  }

  // Waits for the run to end; its status and everything it wrote to stderr.
  Outcome Finish() {
    while (ReadSome()) {
    }
    Outcome outcome;
    int status = 0;
    ::waitpid(_pid, &status, 0);
    _pid = -1;
    if (WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
    outcome.errors = _collected;
    return outcome;
  }

 private:
  bool ReadSome() {
    char buffer[4096];
    const ssize_t count = ::read(_errors, buffer, sizeof buffer);
    if (count <= 0) return false;
    _collected.append(buffer, static_cast<std::size_t>(count));
    return true;
  }

  pid_t _pid = -1;
  int _errors = -1;
  std::string _collected;
};

// Runs the game with `arguments` and collects what it wrote to stdout and stderr.
inline Outcome RunGame(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), TUFFIN_EXECUTABLE);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  std::array<int, 2> errorPipe{};
  std::array<int, 2> outputPipe{};
  EXPECT_EQ(::pipe(errorPipe.data()), 0);
  EXPECT_EQ(::pipe(outputPipe.data()), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, errorPipe[1], STDERR_FILENO);
  posix_spawn_file_actions_adddup2(&actions, outputPipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, errorPipe[0]);
  posix_spawn_file_actions_addclose(&actions, outputPipe[0]);
  pid_t child = 0;
  EXPECT_EQ(posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(errorPipe[1]);
  ::close(outputPipe[1]);

  // Both at once, so neither pipe fills while the other is read.
  Outcome outcome;
  std::array<pollfd, 2> open{pollfd{errorPipe[0], POLLIN, 0}, pollfd{outputPipe[0], POLLIN, 0}};
  std::array<std::string*, 2> into{&outcome.errors, &outcome.output};
  while (open[0].fd >= 0 || open[1].fd >= 0) {
    if (::poll(open.data(), open.size(), -1) < 0) break;
    for (std::size_t i = 0; i < open.size(); ++i) {
      if (open[i].fd < 0 || open[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t count = ::read(open[i].fd, buffer, sizeof buffer);
      if (count > 0) {
        into[i]->append(buffer, static_cast<std::size_t>(count));
      } else {
        ::close(open[i].fd);
        open[i].fd = -1;
      }
    }
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
  return outcome;
}

}  // namespace tuffin::test
