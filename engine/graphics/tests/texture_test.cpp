/*
 * Checks how a texture stores, addresses, samples and replaces its pixels, on the CPU side and
 * without rendering. Values written as float colours are rounded to the format's bytes, so the
 * tests compare with the stored value or with bytes. Reading outside the edges follows the wrap
 * mode, while writing outside is ignored. Impossible sizes throw from the constructor; pixel data
 * of the wrong length leaves the old pixels in place.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/graphics/texture2d.h"
#include "engine/log/log.h"
#include "engine/testing/test_engine.h"
#include "graphics_test_support.h"

namespace engine::test {
namespace {

using TextureTest = engine::testing::TestEngine;

TEST_F(TextureTest, EachFormatKeepsWhatItStoresAndReadsBackInItsOwnWay) {
  // One format, with the colour that comes back and the bytes of a single pixel in memory order.
  // Channels scale by 255: 0.2 gives 51, 0.4 gives 102, 0.6 gives 153 and 0.8 gives 204.
  struct Case {
    TextureFormat format;
    Color expected;  // what (0.2, 0.4, 0.6, 0.8) reads back as
    std::vector<std::uint8_t> raw;
  };
  const Case cases[] = {
      {TextureFormat::ARGB32,
       {51 / 255.f, 102 / 255.f, 153 / 255.f, 204 / 255.f},
       {204, 51, 102, 153}},
      {TextureFormat::RGBA32,
       {51 / 255.f, 102 / 255.f, 153 / 255.f, 204 / 255.f},
       {51, 102, 153, 204}},
      {TextureFormat::RGB24, {51 / 255.f, 102 / 255.f, 153 / 255.f, 1}, {51, 102, 153}},
      {TextureFormat::Alpha8, {0, 0, 0, 204 / 255.f}, {204}},
      {TextureFormat::R8, {51 / 255.f, 0, 0, 1}, {51}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.format));
    Texture2D texture(2, 1, c.format);
    // Zero bytes read as transparent black, except in the two formats without an alpha channel,
    // which report alpha 1.
    EXPECT_TRUE(SameColor(
        texture.GetPixel(0, 0),
        Color::clear.WithAlpha(
            c.format == TextureFormat::RGB24 || c.format == TextureFormat::R8 ? 1.0f : 0.0f)))
        << "new pixels are zero";
    texture.SetPixel(1, 0, {0.2f, 0.4f, 0.6f, 0.8f});
    EXPECT_TRUE(SameColor(texture.GetPixel(1, 0), c.expected));
    const std::vector<std::uint8_t> raw = texture.GetRawData();
    // Only the second of the two pixels was written. It starts one pixel's bytes into the data,
    // for example at byte 3 of 6 in RGB24.
    EXPECT_EQ(std::vector<std::uint8_t>(raw.begin() + static_cast<long>(c.raw.size()), raw.end()),
              c.raw);
    Texture2D copy(2, 1, c.format);
    ASSERT_TRUE(copy.SetRawData(raw));
    EXPECT_EQ(copy.GetPixels32(), texture.GetPixels32());
  }
}

TEST_F(TextureTest, RowZeroIsTheBottomAndCoordinatesOutsideClampOrWrap) {
  Texture2D texture(4, 2);
  // The first four values fill row 0 and the next four row 1, so 50 is at (0, 1).
  texture.SetPixels32(std::vector<Color32>{{10, 0, 0, 255},
                                           {20, 0, 0, 255},
                                           {30, 0, 0, 255},
                                           {40, 0, 0, 255},
                                           {50, 0, 0, 255},
                                           {60, 0, 0, 255},
                                           {70, 0, 0, 255},
                                           {80, 0, 0, 255}});
  EXPECT_EQ(Color32(texture.GetPixel(0, 1)).r, 50) << "the second value sits in the upper row";
  // Clamping moves (-3, 5) to the nearest texel, (0, 1).
  EXPECT_EQ(Color32(texture.GetPixel(-3, 5)).r, 50) << "clamped";
  texture.SetWrapMode(TextureWrapMode::Repeat);
  // Repeating also works below zero: x = -1 becomes 3 in a width of 4, and y = 3 becomes 1 in a
  // height of 2. On the next line, (5, -2) becomes (1, 0).
  EXPECT_EQ(Color32(texture.GetPixel(-1, 3)).r, 80) << "wrapped";
  EXPECT_EQ(Color32(texture.GetPixel(5, -2)).r, 20);
  // Point sampling picks the texel holding the coordinate.
  texture.SetFilterMode(FilterMode::Point);
  // 0.51 * 4 = 2.04 lies in column 2 and 0.76 * 2 = 1.52 in row 1, which holds 70.
  EXPECT_EQ(Color32(texture.pixels().Sample({0.51f, 0.76f})).r, 70);
}

TEST_F(TextureTest, BilinearSamplingIsExactInsideFlatRegionsAndBlendsBetweenTexelCentres) {
  // Four flat quadrants of 8 x 8 texels.
  Texture2D texture(16, 16);
  const Color quadrants[4] = {{0.1f, 0.2f, 0.3f, 1},
                              {0.9f, 0.1f, 0.4f, 0.5f},
                              {0.3f, 0.7f, 0.2f, 0.25f},
                              {0.6f, 0.6f, 0.6f, 1}};
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) texture.SetPixel(x, y, quadrants[(y / 8) * 2 + x / 8]);
  }
  // Any point whose four neighbouring texel centres lie in one quadrant reads that quadrant's
  // stored value exactly, wherever it falls between them.
  for (int quadrant = 0; quadrant < 4; ++quadrant) {
    // Read back rather than taken from the table, since storing rounds: 0.1 * 255 = 25.5 does not
    // fit a byte.
    const Color stored = texture.GetPixel((quadrant % 2) * 8, (quadrant / 2) * 8);
    // Texel centres lie at .5, so 0.5 to 7.5 keeps all four neighbours within the quadrant. The
    // odd step lands on many different fractions between them.
    for (float fx = 0.5f; fx <= 7.5f; fx += 0.37f) {
      for (float fy = 0.5f; fy <= 7.5f; fy += 0.41f) {
        const float u = ((quadrant % 2) * 8 + fx) / 16.0f;
        const float v = ((quadrant / 2) * 8 + fy) / 16.0f;
        const Color sampled = texture.GetPixelBilinear(u, v);
        // Exact equality on purpose: blending equal values must not add rounding error, which a
        // plain weighted sum of four could do.
        ASSERT_EQ(sampled.r, stored.r) << u << ", " << v;
        ASSERT_EQ(sampled.g, stored.g);
        ASSERT_EQ(sampled.b, stored.b);
        ASSERT_EQ(sampled.a, stored.a);
      }
    }
  }
  // Half-way between the centres of texels 7 and 8 on a row: the mean of the two quadrants.
  const Color between = texture.GetPixelBilinear(8.0f / 16.0f, 4.5f / 16.0f);
  const Color left = texture.GetPixel(7, 4);
  const Color right = texture.GetPixel(8, 4);
  EXPECT_NEAR(between.r, (left.r + right.r) / 2, 1e-6f);
  EXPECT_NEAR(between.a, (left.a + right.a) / 2, 1e-6f);
  // With clamping the outer half-texel reads the edge texel.
  EXPECT_EQ(texture.GetPixelBilinear(0.0f, 0.0f).r, texture.GetPixel(0, 0).r);
}

TEST_F(TextureTest, WrongSizesAreRefusedWithoutChangingThePixels) {
  EXPECT_THROW(Texture2D(0, 4), std::invalid_argument);
  EXPECT_THROW(Texture2D(4, kMaxTextureSize + 1), std::invalid_argument);
  Texture2D texture(2, 2);
  texture.SetPixel(0, 0, Color::red);
  // Three colours cannot fill the 2 x 2 texture. The call logs an error and writes none of them,
  // so (0, 0) stays red.
  texture.SetPixels(std::vector<Color>(3, Color::blue));
  // Four pixels of 4 bytes need 16 bytes, not 15.
  EXPECT_FALSE(texture.SetRawData(std::vector<std::uint8_t>(15)));
  texture.SetPixel(9, 9, Color::blue);  // outside: ignored
  EXPECT_TRUE(SameColor(texture.GetPixel(0, 0), Color::red));
  EXPECT_TRUE(logs().Contains(LogLevel::Error, "3 colours for a block of 4 pixels"));

  // A block at x = 1, y = 0, one wide and two high, filled from the bottom: green at (1, 0), blue
  // at (1, 1).
  texture.SetPixels(1, 0, 1, 2, std::vector<Color>{Color::green, Color::blue});
  EXPECT_TRUE(SameColor(texture.GetPixel(1, 1), Color::blue));
  const std::uint64_t version = texture.version();
  texture.Apply();
  EXPECT_GT(texture.version(), version);
  // Size and format change together and the old pixels are dropped: three one-byte pixels, set to
  // zero.
  texture.Reinitialize(3, 1, TextureFormat::Alpha8);
  EXPECT_EQ(texture.width(), 3);
  EXPECT_EQ(texture.format(), TextureFormat::Alpha8);
  EXPECT_EQ(texture.GetRawData(), std::vector<std::uint8_t>(3, 0));
}

}  // namespace
}  // namespace engine::test
