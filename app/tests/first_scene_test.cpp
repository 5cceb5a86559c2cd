// `tuffin` plays the game from its first scene: a first launch (an empty data root) opens on the
// intro's first page with the title character and the continue button; a content folder the game
// cannot use ends the run with status 1 and names the folder.
#include <png.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "run_game.h"

namespace {

using tuffin::test::Outcome;
using tuffin::test::RunGame;

// Pixels lie row by row from the top, three bytes each with no padding. A picture that could not
// be read has width and height 0.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
  // The colour at a point given in the 1920 x 1080 layout, from the top left.
  std::vector<int> At(int x, int y) const {
    // In a picture 1920 wide, the point (400, 540) starts at byte (540 * 1920 + 400) * 3 =
    // 3111600. There is no range check, so the size must be verified first.
    const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
    return {rgb[at], rgb[at + 1], rgb[at + 2]};
  }
};

Picture ReadPng(const std::filesystem::path& file) {
  png_image image{};
  // libpng's simplified reader expects the version to be set and the rest of the struct to be
  // zero.
  image.version = PNG_IMAGE_VERSION;
  Picture picture;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return picture;
  // Set before the size is computed and the pixels are read, because both follow the requested
  // format: libpng converts whatever the file holds to 8-bit RGB.
  image.format = PNG_FORMAT_RGB;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  // A file that breaks off midway gives an empty picture rather than a half-filled one.
  if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) picture = {};
  return picture;
}

// Within a few steps of 255 of the colour the content gives.
bool Near(const std::vector<int>& seen, const std::vector<double>& content) {
  for (std::size_t i = 0; i < 3; ++i) {
    // The content's 0 to 1 value is rounded to a byte first: 0.62 becomes 158, so 154 to 162 pass.
    if (std::abs(seen[i] - static_cast<int>(content[i] * 255.0 + 0.5)) > 4) return false;
  }
  return true;
}

// Each test starts with an empty scratch folder, so no earlier save can change what the game opens
// on.
class FirstSceneTest : public ::testing::Test {
 protected:
  FirstSceneTest() {
    _folder = tuffin::test::MakeScratchFolder("tuffin-first");
  }
  ~FirstSceneTest() override { std::filesystem::remove_all(_folder); }
  std::filesystem::path _folder;
};

TEST_F(FirstSceneTest, AFirstLaunchOpensOnTheIntrosFirstPage) {
  const std::filesystem::path shot = _folder / "intro.png";
  // The `saves` folder does not exist yet, which is what makes this a first launch.
  const Outcome outcome = RunGame({"--frames", "90", "--data-root", (_folder / "saves").string(),
                                   "--screenshot", shot.string()});
  // Stops here on failure, since the screenshot may then not exist.
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  EXPECT_NE(outcome.output.find("tuffin: ran 90 frames in scene First"), std::string::npos)
      << outcome.output;
  // A good run also logs to stderr, so the test looks for error entries instead of expecting empty
  // output.
  EXPECT_EQ(outcome.errors.find("[Error]"), std::string::npos) << outcome.errors;
  EXPECT_NE(outcome.errors.find("Asset OfferAudioConfig_en loaded."), std::string::npos)
      << "the first scene speaks English first" << outcome.errors;

  const Picture picture = ReadPng(shot);
  // These must be assertions that stop the test: an unreadable file gives size 0, and the samples
  // below would then read outside the pixels.
  ASSERT_EQ(picture.width, 1920);
  ASSERT_EQ(picture.height, 1080);
  EXPECT_TRUE(Near(picture.At(400, 540), {0.62, 0.85, 0.98})) << "the first page's sky";
  EXPECT_TRUE(Near(picture.At(960, 640), {0.35, 0.55, 0.95})) << "the title character's coat";
  EXPECT_TRUE(Near(picture.At(960, 490), {0.95, 0.95, 0.95})) << "and his beard";
  EXPECT_TRUE(Near(picture.At(1650, 950), {0.35, 0.78, 0.4})) << "the continue button";
}

TEST_F(FirstSceneTest, AContentFolderTheGameCannotUseEndsTheRunNamingIt) {
  const std::filesystem::path empty = _folder / "empty";
  std::filesystem::create_directories(empty);
  // The catalog and project files are there, but the build list is empty, so there is no first
  // scene to start.
  std::ofstream(empty / "catalog.json") << "{}";
  std::ofstream(empty / "project.json") << R"({"buildScenes": []})";
  const std::filesystem::path unreadable = _folder / "unreadable";
  std::filesystem::create_directories(unreadable);
  std::ofstream(unreadable / "catalog.json") << "{}";
  // Names a build scene for which no file is written.
  std::ofstream(unreadable / "project.json") << R"({"buildScenes": ["scenes/Nowhere"]})";
  // The folders fail for different reasons: one does not exist, one has no build scene, and one
  // lists a scene that is not there.
  for (const std::filesystem::path& folder : {_folder / "missing", empty, unreadable}) {
    SCOPED_TRACE(folder.string());
    const Outcome outcome = RunGame({"--frames", "5", "--data-root", (_folder / "saves").string(),
                                     "--content", folder.string()});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.errors.find("tuffin: "), std::string::npos) << outcome.errors;
    // The reasons differ in wording, so the checks ask only for the program's prefix and the
    // folder's path.
    EXPECT_NE(outcome.errors.find(folder.string()), std::string::npos) << outcome.errors;
  }
}

}  // namespace
