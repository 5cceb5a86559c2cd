// Line-art pictures as the painters meet them: the outline, the region map and the alpha mask a
// stored picture turns into, and what a picture whose fields describe no picture gives.

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/destroy.h"
#include "engine/core/object_store.h"
#include "engine/graphics/texture2d.h"
#include "line_art_pictures.h"
#include "minigames/creative/line_art/line_art_types.h"
#include "minigames/creative/line_art/texture_rle_asset.h"
#include "minigames/testing/minigames_test_engine.h"

namespace TuffinWickley::Minigames::Coloring {
namespace {

using testing::Drawn;
using testing::Encoded;
using testing::RunByte;
using testing::TopFirst;
using testing::WithCount;

// Small pictures go through the asset's three create calls, and the resulting single-channel
// textures are compared byte by byte, bottom row first. Alphas turns texture storage into plain
// ints so a mismatch prints as numbers. The fixture's Asset helpers build the input, either from
// raw run bytes or from a drawn picture that Encoded packs. Two tables drive the broad checks,
// DecodeCases for pictures that decode and BadCases for fields that must be refused. Log lines are
// part of the result too: the region count on success, one error per create on failure.
std::vector<int> Alphas(const engine::Texture2D& texture) {
  return {texture.storage().begin(), texture.storage().end()};
}

class TextureRLEAssetTest
    : public Minigames::testing::MinigamesTestEngine<RegisterCreativeLineArtTypes> {
 protected:
  // Raw fields are passed on unchecked, so a test can describe an impossible picture. The name
  // "Page" is part of the error text the bad cases look for, and the returned reference lets a
  // test call Initialize again on the same object.
  TextureRLEAsset& Asset(std::int32_t width, std::int32_t height, std::int32_t bpp,
                         const std::vector<std::uint8_t>& data) {
    auto& asset = engine::ObjectStore::Create<TextureRLEAsset>("Page");
    asset.Initialize(width, height, bpp, data);
    return asset;
  }
  // At the default 2 bits per value the drawn values 0 to 3 span the whole range from ink to
  // paper, scaling to 0, 85, 170 and 255.
  TextureRLEAsset& Asset(const testing::Picture& picture, std::int32_t bpp = 2) {
    return Asset(picture.width, picture.height, bpp, Encoded(picture.values));
  }

  // The region count the labelling logged last.
  std::string RegionLog() { return LastLogLine("Fill texture number of colors(shapes): "); }
};

// The two pixel lists hold width * height entries each, and regions is compared with the count in
// the log rather than with the map, where ids can repeat.
struct DecodeCase {
  const char* name;
  std::int32_t width;
  std::int32_t height;
  std::int32_t bpp;
  std::vector<std::uint8_t> data;
  std::vector<int> outline;    // bottom row first
  std::vector<int> regionMap;  // bottom row first
  int regions;
};

// Each case's expectations follow from the format: s = v * 255 / (2^bpp - 1), outline 255 - s
// below 255, regions 4-connected over the values above 0 in scan order, ink taking the first
// region probed left, right, below, above within 15 pixels.
std::vector<DecodeCase> DecodeCases() {
  std::vector<DecodeCase> cases;
  // The divisor is 3, so the values scale to 0, 85, 170 and 255 and the outline is 255 minus each,
  // with 0 for paper. The ink at the left edge has no left neighbour and takes the region on its
  // right.
  cases.push_back({"two bits per value: ink, two edge shades, paper", 4, 1, 2,
                   WithCount(4, {RunByte(0, 1), RunByte(1, 1), RunByte(2, 1), RunByte(3, 1)}),
                   {255, 170, 85, 0},
                   {255, 255, 255, 255},
                   1});
  // With a divisor of 1 the values 2 and 3 scale to 510 and 765, past 255. Their outline is 0,
  // where a plain 255 - s would go negative.
  cases.push_back({"one bit per value: every value above 0 is paper", 4, 1, 1,
                   WithCount(4, {RunByte(0, 1), RunByte(1, 1), RunByte(2, 1), RunByte(3, 1)}),
                   {255, 0, 0, 0},
                   {255, 255, 255, 255},
                   1});
  // The divisor is 7 and the division truncates: value 2 gives 510 / 7 = 72, so its outline is
  // 183. Rounding would give 73 and 182.
  cases.push_back({"three bits per value: values 0-3 are ink to mid grey", 4, 1, 3,
                   WithCount(4, {RunByte(0, 1), RunByte(1, 1), RunByte(2, 1), RunByte(3, 1)}),
                   {255, 219, 183, 146},
                   {255, 255, 255, 255},
                   1});
  // Value 3 scales to 765 / 65535 = 0, so even the highest value a run can hold counts as ink.
  // With no region to reach, the map stays 0 and the logged count is 0.
  cases.push_back({"sixteen bits per value: values 0-3 all scale to ink", 2, 1, 16,
                   WithCount(1, {RunByte(3, 2)}),
                   {255, 255},
                   {0, 0},
                   0});
  // The first run fills both pixels; the second would add 64 ink values. Surplus runs are
  // accepted, whereas too few values are an error in BadCases.
  cases.push_back({"values past the picture are ignored", 2, 1, 2,
                   WithCount(2, {RunByte(3, 2), RunByte(0, 64)}),
                   {0, 0},
                   {255, 255},
                   1});
  {
    // The first region is the one holding the first non-ink pixel in scan order, from the
    // bottom row; a vertical ink pixel takes the region on its left, not the one met first.
    const testing::Picture picture = Drawn({".#.",  //
                                            "##."});
    // Scanning the bottom row meets the right column first, so that is region 0 with id 255, and
    // the top left pixel is region 1 with id 251. The bottom left ink has only ink on its right
    // and nothing below, so it takes 251 from above.
    cases.push_back({"the first region met, a vertical line takes its left", picture.width,
                     picture.height, 2, Encoded(picture.values),
                     TopFirst({{0, 255, 0}, {255, 255, 0}}),
                     TopFirst({{251, 251, 255}, {251, 255, 255}}), 2});
  }
  {
    // A horizontal ink line takes the region below it, even when the one above came first.
    const testing::Picture picture = Drawn({"...",  //
                                            ".##",  //
                                            ".#."});
    // The ink at the right end of the middle row has ink on its left and the picture's edge on its
    // right. Below it is region 1 (251), above it region 0 (255), both one step away, so the probe
    // order alone decides.
    cases.push_back({"a horizontal line takes the region below", picture.width, picture.height, 2,
                     Encoded(picture.values), TopFirst({{0, 0, 0}, {0, 255, 255}, {0, 255, 0}}),
                     TopFirst({{255, 255, 255}, {255, 255, 251}, {255, 255, 251}}), 2});
  }
  {
    // An edge shade belongs to the region it touches; only pure ink stays outside regions.
    const testing::Picture picture = Drawn({".1#2."});
    cases.push_back({"edge shades are region pixels", picture.width, picture.height, 2,
                     Encoded(picture.values), {0, 170, 255, 85, 0}, {255, 255, 255, 251, 251}, 2});
  }
  {
    // Ink 31 pixels thick: its middle pixel is 16 from both regions and stays 0; the pixels
    // 15 away take the nearer region.
    std::vector<std::uint8_t> values(33, 0);
    values.front() = 3;
    values.back() = 3;
    std::vector<int> map(33, 255);
    map[16] = 0;
    // Pixel 17 is 15 steps from the paper at 32 and 17 from the paper at 0, so the limit, not the
    // left-first order, gives it 251. Pixel 15 mirrors it and keeps the 255 of the initial fill.
    for (std::size_t x = 17; x < 33; ++x) map[x] = 251;
    std::vector<int> outline(33, 255);
    outline.front() = 0;
    outline.back() = 0;
    cases.push_back({"ink thicker than 30 pixels keeps 0 inside", 33, 1, 2, Encoded(values),
                     outline, map, 2});
  }
  {
    // 66 regions one pixel apart: ids fall by 4 from 255 to 3, then wrap to 255 and 251.
    std::vector<std::uint8_t> values;
    std::vector<int> outline;
    std::vector<int> map;
    for (int k = 0; k < 66; ++k) {
      // For k = 64 this is -1 & 0xFF = 255. Ids step by 4 from an odd start, so a region never
      // gets 0, which stays free for pixels that no region reached.
      const int id = (255 - 4 * k) & 0xFF;
      values.insert(values.end(), {3, 0});
      outline.insert(outline.end(), {0, 255});
      map.insert(map.end(), {id, id});  // the ink takes the region on its left
    }
    cases.push_back({"ids wrap after 64 regions", 132, 1, 2, Encoded(values), outline, map, 66});
  }
  return cases;
}

TEST_F(TextureRLEAssetTest, DecodesOutlineAndRegionMapFromRunStreams) {
  for (const DecodeCase& c : DecodeCases()) {
    SCOPED_TRACE(c.name);
    const TextureRLEAsset& asset = Asset(c.width, c.height, c.bpp, c.data);
    const std::optional<ColoringTextures> textures = asset.CreateColoringTextures();
    ASSERT_TRUE(textures.has_value());
    EXPECT_EQ(Alphas(*textures->outline), c.outline);
    EXPECT_EQ(Alphas(*textures->colorMap), c.regionMap);
    EXPECT_EQ(RegionLog(), "Fill texture number of colors(shapes): " + std::to_string(c.regions));

    // The outline alone is the same picture.
    const engine::Texture2D* outline = asset.CreateTexture();
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(Alphas(*outline), c.outline);
  }
  // The log is not cleared between cases, so this one check covers every decode in the loop.
  EXPECT_EQ(logs().Count(engine::LogLevel::Error), 0u);
}

TEST_F(TextureRLEAssetTest, TexturesAreNamedSingleChannelPicturesOfThePictureSize) {
  const TextureRLEAsset& asset = Asset(Drawn({"..#..", ".#.#."}));
  const std::optional<ColoringTexturesWithAlpha> textures =
      asset.CreateColoringTexturesWithAlpha({});
  ASSERT_TRUE(textures.has_value());
  const engine::Texture2D* outline = asset.CreateTexture();
  const std::vector<std::pair<const engine::Texture2D*, std::string>> expected{
      {textures->outline, "OutlineTexture"},
      {textures->colorMap, "ColorMapTexture"},
      {textures->alpha, "AlphaTexture"},
      {outline, ""}};
  for (const auto& [texture, name] : expected) {
    SCOPED_TRACE(name);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->name(), name);
    EXPECT_EQ(texture->format(), engine::TextureFormat::Alpha8);
    EXPECT_EQ(texture->width(), 5);
    EXPECT_EQ(texture->height(), 2);
    EXPECT_EQ(texture->mipmapCount(), 1);
  }
  // The region map's alpha reads back as the id over 255, as the painters sample it.
  EXPECT_FLOAT_EQ(textures->colorMap->GetPixel(0, 0).a, 1.0f);
  // The middle pixel of the bottom row is walled in by ink on its left, right and above. It is
  // therefore region 1 with id 251, while pixel 0 of that row is in region 0.
  EXPECT_FLOAT_EQ(textures->colorMap->GetPixel(2, 0).a, 251.0f / 255.0f);
}

TEST_F(TextureRLEAssetTest, TheAlphaMaskHidesTheListedRegions) {
  // Regions 0, 1 and 2 are the paper pixels of the bottom row, region 3 the top row; each ink
  // pixel takes the first region it probes.
  const testing::Picture picture = Drawn({".....",  //
                                          "#####",  //
                                          ".#.#."});
  const TextureRLEAsset& asset = Asset(picture);
  struct MaskCase {
    const char* name;
    std::vector<std::int32_t> hidden;
    std::vector<int> mask;
  };
  const std::vector<int> all(15, 255);
  // In the last case index 64 matters most: put through the id formula it wraps to 255, the id of
  // region 0, yet with four regions here it must hide nothing. INT_MAX and INT_MIN would overflow
  // an int if multiplied by 4.
  const std::vector<MaskCase> cases{
      {"an empty list hides nothing", {}, all},
      {"region 0 and the ink that took its id",
       {0},
       TopFirst({{255, 255, 255, 255, 255}, {0, 255, 255, 255, 255}, {0, 0, 255, 255, 255}})},
      {"regions 1 and 2",
       {1, 2},
       TopFirst({{255, 255, 255, 255, 255}, {255, 255, 0, 255, 0}, {255, 255, 0, 0, 0}})},
      {"region 3, reached from below",
       {3},
       TopFirst({{0, 0, 0, 0, 0}, {255, 0, 255, 0, 255}, {255, 255, 255, 255, 255}})},
      {"indices without a region here hide nothing", {4, 64, -1, INT_MAX, INT_MIN}, all},
  };
  for (const MaskCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<ColoringTexturesWithAlpha> textures =
        asset.CreateColoringTexturesWithAlpha(c.hidden);
    ASSERT_TRUE(textures.has_value());
    // The same map is expected for every case, since hiding changes the alpha mask and leaves the
    // ids alone. In the middle row, ink above paper takes the id from below (255, 251, 247), and
    // ink above ink takes the top region's 243.
    EXPECT_EQ(Alphas(*textures->colorMap), TopFirst({{243, 243, 243, 243, 243},
                                                     {255, 243, 251, 243, 247},
                                                     {255, 255, 251, 251, 247}}));
    EXPECT_EQ(Alphas(*textures->alpha), c.mask);
  }
}

TEST_F(TextureRLEAssetTest, HidingRegionZeroHidesRegionSixtyFourToo) {
  std::vector<std::uint8_t> values;
  // Each pair is one paper pixel and one ink pixel, so region k starts at pixel 2k and the 65
  // regions fill the width of 130.
  for (int k = 0; k < 65; ++k) values.insert(values.end(), {3, 0});
  const TextureRLEAsset& asset = Asset(130, 1, 2, Encoded(values));
  const std::optional<ColoringTexturesWithAlpha> textures =
      asset.CreateColoringTexturesWithAlpha(std::vector<std::int32_t>{0});
  ASSERT_TRUE(textures.has_value());
  const std::vector<int> mask = Alphas(*textures->alpha);
  // The mask follows ids, not region numbers. Pixel 0 and pixel 128 both carry 255 and are hidden
  // together, pixel 2 carries 251 and stays, and the ink at 129 goes with the region on its left.
  EXPECT_EQ(mask[0], 0);
  EXPECT_EQ(mask[2], 255);
  EXPECT_EQ(mask[128], 0) << "region 64 has id 255 again";
  EXPECT_EQ(mask[129], 0);
}

TEST_F(TextureRLEAssetTest, EveryCreateDecodesAfresh) {
  TextureRLEAsset& asset = Asset(Drawn({".#"}));
  const std::optional<ColoringTextures> first = asset.CreateColoringTextures();
  const std::optional<ColoringTextures> second = asset.CreateColoringTextures();
  ASSERT_TRUE(first && second);
  EXPECT_NE(first->outline, second->outline);
  EXPECT_EQ(Alphas(*first->colorMap), Alphas(*second->colorMap));

  // The new picture is the first one mirrored. Both have the region map {255, 255}, so the checks
  // below compare outlines, which do differ.
  asset.Initialize(2, 1, 2, WithCount(2, {RunByte(0, 1), RunByte(3, 1)}));
  const std::optional<ColoringTextures> third = asset.CreateColoringTextures();
  ASSERT_TRUE(third);
  EXPECT_EQ(Alphas(*third->outline), (std::vector<int>{255, 0}));
  EXPECT_EQ(Alphas(*first->outline), (std::vector<int>{0, 255})) << "made textures stay as made";
}

// Each row is meant to break one rule, and reason ties the failure to that rule, so a picture
// refused on other grounds does not pass.
struct BadCase {
  const char* name;
  std::int32_t width;
  std::int32_t height;
  std::int32_t bpp;
  std::vector<std::uint8_t> data;
  const char* reason;  // part of the logged error
};

std::vector<BadCase> BadCases() {
  // One run of two paper pixels, valid for a 2 x 1 picture, so the size and bpp rows fail on those
  // fields and not on the data. The row with INT_MAX for both sides needs a wide product or a side
  // check first: cut to 32 bits, its area would be 1.
  const std::vector<std::uint8_t> twoPixels = WithCount(1, {RunByte(3, 2)});
  return {
      {"width 0", 0, 1, 2, twoPixels, "0 x 1 pixels cannot exist"},
      {"negative height", 2, -1, 2, twoPixels, "2 x -1 pixels cannot exist"},
      {"wider than the codecs' side", 8193, 1, 2, twoPixels, "larger than the 8192 a side"},
      {"more pixels than the codecs'", 4097, 4097, 2, twoPixels, "16777216 pixels allowed"},
      {"a side so large its area overflows 32 bits", INT_MAX, INT_MAX, 2, twoPixels,
       "larger than"},
      {"bpp 0", 2, 1, 0, twoPixels, "_bpp is 0, 1 to 16"},
      {"bpp 17", 2, 1, 17, twoPixels, "_bpp is 17, 1 to 16"},
      {"negative bpp", 2, 1, -3, twoPixels, "_bpp is -3"},
      {"no run count", 2, 1, 2, {0x01, 0x00}, "_data is cut short"},
      {"a run count beyond the bytes left", 2, 1, 2, WithCount(5, {RunByte(3, 1), RunByte(3, 1)}),
       "_data is cut short"},
      {"the largest run count", 2, 1, 2, WithCount(INT_MAX, {RunByte(3, 2)}), "_data is cut short"},
      {"runs that make too few values", 3, 1, 2, twoPixels,
       "the runs of _data make 2 values, the picture has 3 pixels"},
      {"a negative run count reads no runs", 2, 1, 2, WithCount(-1, {RunByte(3, 2)}),
       "make 0 values"},
  };
}

TEST_F(TextureRLEAssetTest, DataThatDescribesNoPictureFailsEachCreateWithOneErrorAndNoTexture) {
  for (const BadCase& c : BadCases()) {
    SCOPED_TRACE(c.name);
    const TextureRLEAsset& asset = Asset(c.width, c.height, c.bpp, c.data);
    // Comparing the live count before and after shows whether a failed create left behind a
    // texture it had already made.
    const std::size_t texturesBefore = engine::ObjectStore::LiveCount<engine::Texture2D>();

    // Without this, errors from earlier rows would add to the count of 3 and could satisfy the
    // search for this row's reason.
    logs().Clear();
    EXPECT_FALSE(asset.CreateColoringTextures().has_value());
    EXPECT_FALSE(asset.CreateColoringTexturesWithAlpha(std::vector<std::int32_t>{0}).has_value());
    EXPECT_EQ(asset.CreateTexture(), nullptr);

    EXPECT_EQ(engine::ObjectStore::LiveCount<engine::Texture2D>(), texturesBefore);
    EXPECT_EQ(logs().Count(engine::LogLevel::Error), 3u) << "one error per create";
    EXPECT_TRUE(logs().Contains(engine::LogLevel::Error, "TextureRLEAsset 'Page': "));
    EXPECT_TRUE(logs().Contains(engine::LogLevel::Error, c.reason));
    EXPECT_EQ(RegionLog(), "") << "nothing was labelled";
  }
}

}  // namespace
}  // namespace TuffinWickley::Minigames::Coloring
