#pragma once

// Runs the built game executable as a user would, for the tests of its command line.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace tuffin::test {

struct Outcome {
  int status = -1;  // the exit status; -1 when the run did not exit normally
  std::string errors;
};

// Runs the game with `arguments` and collects what it wrote to stderr.
inline Outcome RunGame(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), TUFFIN_EXECUTABLE);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  std::array<int, 2> pipe{};
  EXPECT_EQ(::pipe(pipe.data()), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe[1], STDERR_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, pipe[0]);
  pid_t child = 0;
  EXPECT_EQ(posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe[1]);

  Outcome outcome;
  char buffer[4096];
  ssize_t count = 0;
  while ((count = ::read(pipe[0], buffer, sizeof buffer)) > 0) {
    outcome.errors.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(pipe[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
  return outcome;
}

}  // namespace tuffin::test
