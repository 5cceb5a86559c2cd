// The executable on data roots it cannot use: a message naming the root and the reason, and
// status 1, never an abort.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace {

struct Outcome {
  int status = -1;  // the exit status; -1 when the run did not exit normally
  std::string errors;
};

// Runs the game with `arguments` and collects what it wrote to stderr.
Outcome RunGame(std::vector<std::string> arguments) {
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

class DataRootTest : public ::testing::Test {
 protected:
  DataRootTest() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tuffin-app-XXXXXX").string();
    _folder = ::mkdtemp(pattern.data());
  }
  ~DataRootTest() override {
    ::chmod((_folder / "read-only").c_str(), 0700);
    std::filesystem::remove_all(_folder);
  }
  std::filesystem::path _folder;
};

TEST_F(DataRootTest, AnUnusableRootEndsTheRunWithItsReasonAndStatusOne) {
  std::ofstream(_folder / "a-file") << "x";
  std::filesystem::create_directory(_folder / "read-only");
  ::chmod((_folder / "read-only").c_str(), 0500);
  struct Case {
    std::filesystem::path root;
    std::string reason;
  };
  std::vector<Case> cases{{_folder / "a-file" / "saves", "Not a directory"}};
  if (::geteuid() != 0) cases.push_back({_folder / "read-only", "Permission denied"});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.root.string());
    const Outcome outcome = RunGame({"--frames", "1", "--data-root", c.root.string()});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.errors,
              "tuffin: cannot use data root " + c.root.string() + ": " + c.reason + "\n");
  }
}

TEST_F(DataRootTest, AUsableRootRuns) {
  const Outcome outcome = RunGame({"--frames", "1", "--data-root", (_folder / "saves").string()});
  EXPECT_EQ(outcome.status, 0) << outcome.errors;
  EXPECT_TRUE(std::filesystem::is_directory(_folder / "saves" / "files"));
}

}  // namespace
