// The executable on data roots it cannot use: a message naming the root and the reason, and
// status 1, never an abort; and two programs started on one data root.
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/testing/data_root_lock.h"
#include "run_game.h"

namespace {

using tuffin::test::Outcome;
using tuffin::test::RunGame;
using tuffin::test::RunningGame;
using namespace std::chrono_literals;
using engine::testing::IsDataRootLocked;

// Gives each test its own scratch folder, so roots and locks of one test do not touch another's.
class DataRootTest : public ::testing::Test {
 protected:
  DataRootTest() {
    _folder = tuffin::test::MakeScratchFolder("tuffin-app");
  }
  // Owner access is given back before the removal, since entries in a folder without write
  // permission could not be deleted. In tests that never make `read-only` the chmod fails without
  // effect.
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
  // `a-file` is a regular file, so no folder can be made beneath it, whoever runs the test.
  std::vector<Case> cases{{_folder / "a-file" / "saves", "Not a directory"}};
  // The superuser is not held back by permission bits, so this case would not fail for that user
  // and is left out.
  if (::geteuid() != 0) cases.push_back({_folder / "read-only", "Permission denied"});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.root.string());
    const Outcome outcome = RunGame({"--frames", "1", "--data-root", c.root.string()});
    EXPECT_EQ(outcome.status, 1);
    // Compares the whole error output, so an extra log line fails the test too.
    EXPECT_EQ(outcome.errors,
              "tuffin: cannot use data root " + c.root.string() + ": " + c.reason + "\n");
  }
}

TEST_F(DataRootTest, WithoutAHomeThereIsNoDefaultRootAndTheRunSaysSo) {
  const char* home = std::getenv("HOME");
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // The values are copied because the pointers from getenv may not outlast the changes to the
  // environment. Afterwards the pointers serve only to tell an unset variable from an empty one.
  const std::string savedHome = home != nullptr ? home : "";
  const std::string savedXdg = xdg != nullptr ? xdg : "";
  ::unsetenv("HOME");
  ::unsetenv("XDG_DATA_HOME");
  const Outcome outcome = RunGame({"--frames", "1"});
  // Put back before the checks, and only if it was set, so later tests in this process find the
  // environment as it was.
  if (home != nullptr) ::setenv("HOME", savedHome.c_str(), 1);
  if (xdg != nullptr) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.errors,
            "tuffin: cannot use data root ~/.local/share/tuffin-wickley: neither XDG_DATA_HOME nor "
            "HOME is set; set one or give --data-root DIR\n");
}

TEST_F(DataRootTest, AUsableRootRuns) {
  // `saves` does not exist yet, so the run has to create the root and the `files` folder in it.
  const Outcome outcome = RunGame({"--frames", "1", "--data-root", (_folder / "saves").string()});
  EXPECT_EQ(outcome.status, 0) << outcome.errors;
  EXPECT_TRUE(std::filesystem::is_directory(_folder / "saves" / "files"));
}

TEST_F(DataRootTest, ASecondProgramOnTheSameRootWaitsAndLeavesTheFirstOnesFilesAlone) {
  const std::filesystem::path root = _folder / "saves";
  // Two billion frames still fit in an int and keep the first program busy until it is killed.
  RunningGame first({"--frames", "2000000000", "--data-root", root.string()});
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  // Polls for the lock, because the second program must not start before the first one holds the
  // root.
  while (!IsDataRootLocked(root) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(10ms);
  }
  ASSERT_TRUE(IsDataRootLocked(root)) << "the first program never took its data root";
  // The first program's save in flight: its temporary replacement file.
  const std::filesystem::path inFlight = root / "files" / ".MainData.tmp-a1B2c3";
  // Written only once the first program holds the lock: a program that takes over a root clears
  // such leftovers, as the last check shows, and might otherwise remove this one while starting.
  std::ofstream(inFlight) << "half a save";

  RunningGame second({"--frames", "1", "--data-root", root.string()});
  ASSERT_TRUE(second.WaitForErrorText("in use by another program", 20s))
      << "the second program did not say it waits";
  // Leaves the second program time to go wrong, by running on or deleting the file, before the
  // checks look.
  std::this_thread::sleep_for(200ms);
  EXPECT_TRUE(second.Running()) << "it waits while the first one runs";
  EXPECT_TRUE(std::filesystem::exists(inFlight)) << "a live program's file is never removed";
  EXPECT_TRUE(first.Running());

  // Once the first is gone (here killed mid-run), the second goes on in the root alone.
  first.Kill();
  // The kill frees the root, so the second program can now run its single frame and exit.
  const tuffin::test::Outcome outcome = second.Finish();
  EXPECT_EQ(outcome.status, 0) << outcome.errors;
  EXPECT_FALSE(std::filesystem::exists(inFlight)) << "left by a program that is gone";
}

}  // namespace
