// The executable on data roots it cannot use: a message naming the root and the reason, and
// status 1, never an abort.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "run_game.h"

namespace {

using tuffin::test::Outcome;
using tuffin::test::RunGame;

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
