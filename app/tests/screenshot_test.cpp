// `tuffin --screenshot FILE`: the last frame of the run as a PNG of the screen's size, readable by
// this user alone, or a message and status 1 when the file cannot be written.
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "run_game.h"

namespace {

using tuffin::test::Outcome;
using tuffin::test::RunGame;

class ScreenshotTest : public ::testing::Test {
 protected:
  ScreenshotTest() {
    _folder = tuffin::test::MakeScratchFolder("tuffin-shot");
  }
  ~ScreenshotTest() override { std::filesystem::remove_all(_folder); }
  std::filesystem::path _folder;
};

std::uint32_t BigEndian(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
         (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
}

TEST_F(ScreenshotTest, TheLastFrameIsWrittenAsAPngOfTheScreen) {
  const std::filesystem::path shot = _folder / "shot.png";
  ::umask(022);  // a umask that lets a careless write be read by everyone
  const Outcome outcome = RunGame({"--frames", "3", "--data-root", (_folder / "saves").string(),
                                   "--screenshot", shot.string()});
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  std::ifstream file(shot, std::ios::binary);
  const std::vector<std::uint8_t> png((std::istreambuf_iterator<char>(file)),
                                      std::istreambuf_iterator<char>());
  ASSERT_GT(png.size(), 33u);
  const std::vector<std::uint8_t> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  EXPECT_TRUE(std::equal(signature.begin(), signature.end(), png.begin()));
  EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
  EXPECT_EQ(BigEndian(png, 16), 1920u) << "the headless screen's width";
  EXPECT_EQ(BigEndian(png, 20), 1080u);
  // Like the game's saves, for this user alone.
  EXPECT_EQ(std::filesystem::status(shot).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(ScreenshotTest, AFileThatCannotBeWrittenEndsTheRunWithStatusOne) {
  std::ofstream(_folder / "a-file") << "x";
  const Outcome outcome = RunGame({"--frames", "1", "--data-root", (_folder / "saves").string(),
                                   "--screenshot", (_folder / "a-file" / "shot.png").string()});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.errors.find("tuffin: cannot write the screenshot"), std::string::npos)
      << outcome.errors;
}

}  // namespace
