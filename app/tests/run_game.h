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
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace tuffin::test {

struct Outcome {
  int status = -1;  // the exit status; -1 when the run did not exit normally
  std::string errors;
};

// A run of the game that goes on while the test looks at it. The destructor kills it if it is
// still running.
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

// Runs the game with `arguments` and collects what it wrote to stderr.
inline Outcome RunGame(std::vector<std::string> arguments) {
  return RunningGame(std::move(arguments)).Finish();
}

}  // namespace tuffin::test
