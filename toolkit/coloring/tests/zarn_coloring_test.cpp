/*
 * Tests the picture asset behind the coloring sprites without drawing anything: storing pixels and
 * colours, finding the area under a point, and building palettes, textures and sprites. SetImage
 * must come first, as the later calls read the pixels and areas it stored. A pixel holds an area
 * number that indexes the colours, and area 0 is special: it cannot be tapped and keeps its alpha
 * when a palette is cleared. The asset records the objects it creates so that one call can destroy
 * them together.
 */
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/core/object_store.h"
#include "engine/reflect/program_types.h"
#include "engine/testing/content_folder.h"
#include "engine/testing/test_engine.h"
#include "toolkit/coloring/coloring_types.h"
#include "toolkit/coloring/sprites/palette.h"
#include "toolkit/coloring/sprites/zarn_coloring.h"
#include "toolkit/coloring/sprites/zarn_coloring_creation_config.h"

namespace Zarn::Fx::Sprites::Coloring {
namespace {

using Bytes = std::vector<std::uint8_t>;
using engine::Color;
using engine::Color32;
using engine::ObjectStore;
using engine::Texture2D;

class ZarnColoringTest : public engine::testing::TestEngine {
 protected:
  // 4 x 2: bottom row 0 1 1 2, top row 0 2 2 2 (area 0, red area 1, half-green area 2).
  ZarnColoring& Picture() {
    ZarnColoring& coloring = ObjectStore::Create<ZarnColoring>();
    // 0x102 does not fit a byte; only its low byte is kept, so the last pixel becomes area 2.
    const std::int32_t pixels[] = {0, 1, 1, 2, 0, 2, 2, 0x102};
    const Color colors[] = {Color::white, Color::red, Color(0, 0.5f, 0, 0.5f)};
    coloring.SetImage(4, 2, pixels, colors);
    return coloring;
  }
};

TEST_F(ZarnColoringTest, SetImageKeepsTheLowBytesAndMakesOneAreaPerColour) {
  ZarnColoring& fresh = ObjectStore::Create<ZarnColoring>();
  EXPECT_EQ(fresh.width(), 512);
  EXPECT_EQ(fresh.bpp(), 4);
  // A new picture has one byte per pixel even though its bpp reads 4, so the buffer size does not
  // follow from bpp.
  EXPECT_EQ(fresh.pixels().size(), 512u * 512u);

  const ZarnColoring& coloring = Picture();
  EXPECT_EQ(coloring.width(), 4);
  EXPECT_EQ(coloring.height(), 2);
  // SetImage switches the picture to 8 bpp, matching its byte-sized area numbers.
  EXPECT_EQ(coloring.bpp(), 8);
  EXPECT_EQ(Bytes(coloring.pixels().begin(), coloring.pixels().end()),
            (Bytes{0, 1, 1, 2, 0, 2, 2, 2}));
  ASSERT_EQ(coloring.areas().size(), 3u);
  EXPECT_EQ(coloring.areas()[2].id(), 2);
  EXPECT_EQ(coloring.areas()[1].Color(), Color::red);
}

TEST_F(ZarnColoringTest, SetImageRefusesWhatABytePictureCannotHoldAndChangesNothing) {
  ZarnColoring& coloring = Picture();
  // One more than the 255 colours that are accepted at the end of this test.
  const std::vector<Color> tooMany(256, Color::red);
  const std::vector<std::int32_t> pixels(9, 1);
  EXPECT_THROW(coloring.SetImage(3, 3, pixels, tooMany), std::out_of_range);
  const Color few[] = {Color::red};
  EXPECT_THROW(coloring.SetImage(3, 2, pixels, few), std::out_of_range) << "9 pixels for 3 x 2";
  // -3 * -3 is 9 and matches the pixel count, so a check of the product alone would let these
  // sizes through.
  EXPECT_THROW(coloring.SetImage(-3, -3, pixels, few), std::out_of_range);
  // All three refusals come before any field is changed, so size, pixels and areas are still those
  // of Picture().
  EXPECT_EQ(coloring.width(), 4);
  EXPECT_EQ(coloring.pixels().size(), 8u);
  EXPECT_EQ(coloring.areas().size(), 3u);

  const std::vector<Color> most(255, Color::red);
  coloring.SetImage(3, 3, pixels, most);
  EXPECT_EQ(coloring.areas().size(), 255u) << "255 colours fit";
}

TEST_F(ZarnColoringTest, GetAreaMapsSpritePointsToPixelsAndTapsOffThePictureToNone) {
  ZarnColoring& big = ObjectStore::Create<ZarnColoring>();
  std::vector<std::int32_t> pixels(512 * 512, 1);
  // Pixels are stored row by row from the bottom: the index is y * width + x.
  pixels[256 * 512 + 256] = 2;
  pixels[256 * 512 + 0] = 3;  // by the left edge, on the middle row
  pixels[0 * 512 + 256] = 3;  // by the bottom edge, on the middle column
  const Color colors[] = {Color::clear, Color::red, Color::blue, Color::green};
  big.SetImage(512, 512, pixels, colors);
  // A point is turned into a pixel by multiplying by 100 and adding half the size, then
  // truncating: 0 gives 256, -2.555 gives 0.5 and so pixel 0, and 2.5599 gives 511.99 and so pixel
  // 511.
  EXPECT_EQ(big.GetArea({0, 0})->id(), 2) << "the centre is pixel (256, 256)";
  EXPECT_EQ(big.GetArea({-2.555f, -2.555f})->id(), 1) << "the bottom-left pixel";
  EXPECT_EQ(big.GetArea({2.5599f, 2.5599f})->id(), 1);
  // The absolute value is taken before the truncation: -0.5 reads as pixel 0.
  EXPECT_EQ(big.GetArea({-2.565f, 0})->id(), 3) << "just left of the left edge: pixel (0, 256)";
  EXPECT_EQ(big.GetArea({0, -2.565f})->id(), 3) << "just below the bottom edge: pixel (256, 0)";

  struct Off {
    engine::Vec2 point;
    const char* what;
  };
  // 2.565 gives 512.5, which truncates to 512, one past the last column. -100 gives -9744, far
  // outside even without its sign. NaN has no pixel at all and must end as no area.
  const Off offPicture[] = {
      {{2.565f, 0}, "px equal to the width"},
      {{0, 2.565f}, "py equal to the height"},
      {{-100, 0}, "far off"},
      {{std::numeric_limits<float>::quiet_NaN(), 0}, "not a number"},
  };
  for (const Off& off : offPicture) EXPECT_EQ(big.GetArea(off.point), nullptr) << off.what;

  const ZarnColoring& small = Picture();
  // With a size of 4 x 2 the offsets are 2 and 1, so (-0.015, -0.005) becomes (0.5, 0.5), pixel
  // (0, 0). Area 0 is reported as no area, which is why a tap there does nothing.
  EXPECT_EQ(small.GetArea({-0.015f, -0.005f}), nullptr) << "pixel (0, 0) is area 0";
  EXPECT_EQ(small.GetArea({-0.005f, -0.005f})->id(), 1);
  // Pixel (2, 1) is index 1 * 4 + 2 = 6 in the list, which holds a 2.
  EXPECT_EQ(small.GetArea({0.0f, 0.0f})->id(), 2) << "pixel (2, 1)";
}

TEST_F(ZarnColoringTest, PaletteHidesRevealsAndWritesArgbBytes) {
  ZarnColoring& coloring = Picture();
  Palette palette = coloring.CreatePalette();
  ASSERT_NE(palette.texture(), nullptr);
  EXPECT_EQ(palette.texture()->width(), 256);
  EXPECT_EQ(palette.texture()->height(), 1);
  EXPECT_EQ(palette.texture()->filterMode(), engine::FilterMode::Point);
  EXPECT_EQ(palette.colors()[2], Color32(0, 128, 0, 128)) << "0.5 x 255 rounds half to even";

  // Full means alpha 255 for the colours after the first; being partly visible is not enough.
  EXPECT_FALSE(palette.IsFull()) << "colour 2 has alpha 128";

  palette.Clear();
  EXPECT_FALSE(palette.IsFull());
  // Colour k at bytes 4k .. 4k + 3 as A, R, G, B: colour 0 keeps its alpha, the others are hidden.
  const Bytes raw = palette.texture()->GetRawData();
  // Hiding changes alpha alone: colour 2 is stored as 0, 0, 128, 0, so its green is still there
  // when it is revealed. The last four bytes belong to an entry without a colour and are zero.
  EXPECT_EQ(Bytes(raw.begin(), raw.begin() + 16),
            (Bytes{255, 255, 255, 255, 0, 255, 0, 0, 0, 0, 128, 0, 0, 0, 0, 0}));
  palette.SetAlpha(1, 255);
  palette.SetAlpha(2, 255);
  // Revealing a colour twice must not upset the result of IsFull.
  palette.SetAlpha(2, 255);
  EXPECT_TRUE(palette.IsFull());
  EXPECT_EQ(palette.texture()->GetPixels32()[2], Color32(0, 128, 0, 255));
  // The bound is the number of colours, three here, and not the 256 entries of the texture.
  EXPECT_THROW(palette.SetAlpha(3, 255), std::out_of_range);
  EXPECT_THROW(palette.SetAlpha(-1, 255), std::out_of_range);

  const Color32 one[] = {Color32(1, 2, 3, 4)};
  Palette single(one);
  // Clear skips colour 0, so its alpha stays 4, and IsFull ignores that entry as well.
  single.Clear();
  EXPECT_TRUE(single.IsFull()) << "only colour 0";
  EXPECT_EQ(single.colors()[0].a, 4);
  EXPECT_TRUE(Palette({}).IsFull());

  // The count is compared before and after, as the palettes made above still have live textures.
  const std::size_t textures = ObjectStore::LiveCount<Texture2D>();
  // 257 colours are one more than the 256 columns of the texture, and the size is checked before a
  // texture is created.
  const std::vector<Color32> tooMany(257);
  EXPECT_THROW(Palette{tooMany}, std::out_of_range);
  EXPECT_EQ(ObjectStore::LiveCount<Texture2D>(), textures) << "nothing was made";
}

TEST_F(ZarnColoringTest, FillAmountPaletteWritesPointsFromByte256) {
  // Points start at byte 256, the place of colour 64. Seventy colours therefore overlap with them:
  // colours 64 to 69 share their bytes with points 0 to 5.
  const std::vector<Color32> colors(70, Color32(10, 20, 30, 40));
  FillAmountPalette palette(colors);
  EXPECT_EQ(palette.texture()->height(), 2);
  EXPECT_EQ(palette.points().size(), 70u);
  palette.SetPosition(1, {1.0f, 0.5f, 0.0f});
  const Bytes raw = palette.texture()->GetRawData();
  // 256 columns, 2 rows and 4 bytes per pixel make 2048 bytes; the second row starts at byte 1024.
  ASSERT_EQ(raw.size(), 2048u);
  // Point 1 is at 256 + 4 = 260. Its first byte is alpha 255, then x, y and z scaled to bytes: 1.0
  // is 255, 0.5 is 128 and 0 is 0.
  EXPECT_EQ(Bytes(raw.begin() + 260, raw.begin() + 264), (Bytes{255, 255, 128, 0}));
  EXPECT_EQ(Bytes(raw.begin() + 256, raw.begin() + 260), (Bytes{255, 0, 0, 0}))
      << "point 0 (zero) overwrites colour 64";
  EXPECT_EQ(Bytes(raw.begin() + 252, raw.begin() + 256), (Bytes{40, 10, 20, 30})) << "colour 63";
  EXPECT_EQ(raw[1024 + 4], 0) << "the second row stays zero";
  EXPECT_THROW(palette.SetPosition(70, {}), std::out_of_range);
}

TEST_F(ZarnColoringTest, CreatedTexturesAndSpritesAreRecordedAndDestroyedTogether) {
  ZarnColoring& coloring = Picture();
  Texture2D& paletteTexture = coloring.CreatePaletteTexture();
  EXPECT_EQ(paletteTexture.width(), 256);
  EXPECT_EQ(paletteTexture.GetPixels32()[1], Color32(255, 0, 0, 255));
  EXPECT_EQ(paletteTexture.GetPixels32()[2], Color32(0, 128, 0, 128));
  // Entries past the last colour are fully transparent.
  EXPECT_EQ(paletteTexture.GetPixels32()[3], Color32(0, 0, 0, 0));

  engine::Sprite& indexed = coloring.CreateCreateIndexedSprite();
  EXPECT_EQ(indexed.texture()->format(), engine::TextureFormat::Alpha8);
  EXPECT_EQ(indexed.texture()->filterMode(), engine::FilterMode::Point);
  // The alpha bytes are the area numbers themselves. Point filtering matters here, since blending
  // two neighbours would produce the number of some other area.
  EXPECT_EQ(indexed.texture()->GetRawData(), (Bytes{0, 1, 1, 2, 0, 2, 2, 2}));
  EXPECT_EQ(indexed.rect(), engine::Rect(0, 0, 4, 2));
  EXPECT_EQ(indexed.pivot(), engine::Vec2(2, 1));
  EXPECT_EQ(indexed.pixelsPerUnit(), 100.0f);

  engine::Sprite& full = coloring.CreateFullColorSprite();
  EXPECT_EQ(full.texture()->GetPixels32()[1], Color32(255, 0, 0, 255));
  // Index 4 is the first pixel of the top row, which is area 0 and white.
  EXPECT_EQ(full.texture()->GetPixels32()[4], Color32(255, 255, 255, 255));
  // The returned Palette is dropped, but its texture stays alive because the coloring has recorded
  // it. That makes four textures: two for palettes, one indexed and one in full colour.
  static_cast<void>(coloring.CreatePalette());
  EXPECT_EQ(ObjectStore::LiveCount<Texture2D>(), 4u);
  EXPECT_EQ(ObjectStore::LiveCount<engine::Sprite>(), 2u);

  coloring.DestroyCreatedAssets();
  EXPECT_EQ(ObjectStore::LiveCount<Texture2D>(), 4u) << "deferred";
  Step();
  EXPECT_EQ(ObjectStore::LiveCount<Texture2D>(), 0u);
  EXPECT_EQ(ObjectStore::LiveCount<engine::Sprite>(), 0u);

  // After the first cleanup the coloring can create again. This time no Step follows, so the
  // immediate variant has to destroy the objects within the call.
  static_cast<void>(coloring.CreateCreateIndexedSprite());
  coloring.DestroyCreatedAssetsImmediate();
  EXPECT_EQ(ObjectStore::LiveCount<Texture2D>(), 0u);
  EXPECT_EQ(ObjectStore::LiveCount<engine::Sprite>(), 0u);
}

TEST_F(ZarnColoringTest, PixelNumbersWithoutAnAreaMakeNoFullColourSprite) {
  ZarnColoring& coloring = ObjectStore::Create<ZarnColoring>();
  // Number 3 has no colour in a picture with areas 0 and 1. SetImage accepts it, and the mismatch
  // shows only when a colour is looked up.
  const std::int32_t pixels[] = {0, 3};
  const Color colors[] = {Color::white, Color::red};
  coloring.SetImage(2, 1, pixels, colors);
  EXPECT_THROW(coloring.CreateFullColorSprite(), std::out_of_range);
  // 0.005 * 100 + 1 is 1.5, so this is pixel (1, 0), the one holding 3.
  EXPECT_EQ(coloring.GetArea({0.005f, 0.0f}), nullptr) << "number 3 names no area";
  // The failed call must not leave a texture behind.
  EXPECT_EQ(ObjectStore::LiveCount<Texture2D>(), 0u);
}

TEST_F(ZarnColoringTest, CreationSettingsAreAuthoredAsAConfigurationAsset) {
  // The types are registered before the content is opened, so the type name in the asset can be
  // matched to its class.
  RegisterToolkitColoringTypes(engine::ProgramTypes::Registry());
  engine::testing::ContentFolder content;
  content.Entry("coloring/creation", "coloring/creation.asset.json", "Config", R"({
      "type": "Zarn.Fx.Sprites.Coloring.ZarnColoringCreationConfig",
      "fields": {"_contourColor": [0.5, 0, 0, 1], "_downSampleRate": 1, "_squareLimit": 4,
                 "_alphaCutOff": 0.5, "_importFolder": "Pictures"}})");
  ASSERT_TRUE(content.Open());
  auto loaded = engine::Assets::LoadAssetAsync<ZarnColoringCreationConfig>("coloring/creation");
  // The load is asynchronous; the result is read only after a step has let it finish.
  Step();
  ASSERT_TRUE(loaded.Result()) << loaded.error();
  const ZarnColoringCreationConfig& config = *loaded.Result();
  EXPECT_EQ(config.contourColor(), Color(0.5f, 0, 0, 1));
  EXPECT_EQ(config.downSampleRate(), 1);
  EXPECT_EQ(config.squareLimit(), 4);
  EXPECT_EQ(config.alphaCutOff(), 0.5f);
  EXPECT_EQ(config.importFolder(), "Pictures");
  // What the asset leaves out keeps the code defaults.
  EXPECT_EQ(config.expandAreas(), 4);
  // These settings are missing from the JSON above, so a changed default in the class would show
  // up here.
  EXPECT_EQ(config.collapsePaletteEps(), 16);
  EXPECT_EQ(config.majorColorLimit(), 128);
  EXPECT_EQ(config.importSearchPattern(), "*.png");
}

}  // namespace
}  // namespace Zarn::Fx::Sprites::Coloring
