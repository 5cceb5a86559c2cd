// The fuzz target's seeds stay what their names say: each good_ seed is a picture that decodes,
// each bad_ seed one of the ways a picture's fields describe no picture.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../fuzz/texture_rle_fuzz_input.h"
#include "engine/core/object_store.h"
#include "minigames/creative/line_art/line_art_types.h"
#include "minigames/creative/line_art/texture_rle_asset.h"
#include "minigames/testing/minigames_test_engine.h"

namespace TuffinWickley::Minigames::Coloring {
namespace {

// Each file in the corpus directory is read as raw bytes, split into picture fields by
// ReadFuzzPicture, loaded into a new asset and decoded once. The file name's prefix then picks the
// expected outcome. A file that cannot be split, or that has neither prefix, stops the test at
// once.
class FuzzSeedsTest : public Minigames::testing::MinigamesTestEngine<RegisterCreativeLineArtTypes> {
};

TEST_F(FuzzSeedsTest, GoodSeedsDecodeAndBadSeedsFailWithOneError) {
  int good = 0;
  int bad = 0;
  for (const auto& file : std::filesystem::directory_iterator(TUFFIN_TEXTURE_RLE_CORPUS)) {
    const std::string name = file.path().filename().string();
    SCOPED_TRACE(name);
    std::ifstream in(file.path(), std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    const std::optional<fuzz::FuzzPicture> picture = fuzz::ReadFuzzPicture(bytes);
    ASSERT_TRUE(picture.has_value());
    auto& asset = engine::ObjectStore::Create<TextureRLEAsset>(name);
    asset.Initialize(picture->width, picture->height, picture->bpp, picture->data);
    // Cleared after Initialize and before the create, so the error counts below belong to this
    // seed's decode alone.
    logs().Clear();
    const bool decodes = asset.CreateColoringTexturesWithAlpha(picture->hidden).has_value();
    if (name.starts_with("good_")) {
      EXPECT_TRUE(decodes);
      EXPECT_EQ(logs().Count(engine::LogLevel::Error), 0u);
      ++good;
    } else {
      ASSERT_TRUE(name.starts_with("bad_"));
      EXPECT_FALSE(decodes);
      EXPECT_EQ(logs().Count(engine::LogLevel::Error), 1u);
      ++bad;
    }
  }
  // The loop passes without a check when the directory is empty, so these minimums catch a corpus
  // that was lost or cut down.
  EXPECT_GE(good, 4);
  EXPECT_GE(bad, 9);
}

}  // namespace
}  // namespace TuffinWickley::Minigames::Coloring
