#include <stdexcept>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "toolkit/images/rgba_image.h"

namespace Zarn::Fx::Sprites {
namespace {

using engine::Color;

// Pixel (x, y) holds (x, y, x + 10 * y, 1), so sums of pixels say which ones were read.
RGBAImage Numbered(int width, int height) {
  RGBAImage image(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      image(x, y) =
          Color(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + 10 * y), 1.0f);
    }
  }
  return image;
}

void ExpectColor(Color actual, Color expected, const char* what) {
  EXPECT_FLOAT_EQ(actual.r, expected.r) << what;
  EXPECT_FLOAT_EQ(actual.g, expected.g) << what;
  EXPECT_FLOAT_EQ(actual.b, expected.b) << what;
  EXPECT_FLOAT_EQ(actual.a, expected.a) << what;
}

TEST(RGBAImageTest, NewImagesAreClearAndAccessOutsideTheGridFails) {
  RGBAImage image(3, 2);
  EXPECT_EQ(image.width(), 3);
  EXPECT_EQ(image.height(), 2);
  ExpectColor(image(2, 1), Color::clear, "cleared");
  image(2, 1) = Color::red;
  EXPECT_EQ(image.GetPixels()[5], Color::red) << "row by row from y = 0";
  for (const auto& [x, y] : {std::pair{3, 0}, std::pair{0, 2}, std::pair{-1, 0}}) {
    EXPECT_THROW(image(x, y), std::out_of_range) << x << ", " << y;
  }
  EXPECT_EQ(RGBAImage(0, 5).GetPixels().size(), 0u);
  EXPECT_THROW(RGBAImage(-1, 1), std::out_of_range);
  EXPECT_THROW(RGBAImage(RGBAImage::kMaxSide + 1, 1), std::out_of_range);
  EXPECT_THROW(RGBAImage(RGBAImage::kMaxSide, RGBAImage::kMaxSide), std::out_of_range);
}

TEST(RGBAImageTest, AreaColorWeighsEdgePixelsByTheFractionTheyCover) {
  const RGBAImage image = Numbered(4, 4);
  // x from 0.5 to 2.5 covers half of column 0, all of 1 and half of 2; y from 1 to 2 is row 1
  // (row 2 enters at weight 0).
  const Color area = image.CalcAreaColor({0.5f / 4, 2.5f / 4}, {1.0f / 4, 2.0f / 4}, Color::clear);
  ExpectColor(area, Color(1.0f, 1.0f, 11.0f, 1.0f), "centred on column 1");

  // Inside one pixel the pixel is added twice and the result is its colour.
  ExpectColor(image.CalcAreaColor({0.3f / 4, 0.6f / 4}, {3.2f / 4, 3.7f / 4}, Color::clear),
              image(0, 3), "one pixel");

  // Reaching outside: the outside columns count as the default colour with their weight.
  const Color outside =
      image.CalcAreaColor({-1.0f / 4, 1.0f / 4}, {0.0f, 1.0f / 4}, Color(100, 100, 100, 0));
  ExpectColor(outside, Color(50.0f, 50.0f, 50.0f, 0.5f), "one column outside, one inside");
  EXPECT_THROW(image.CalcAreaColor({0.0f, 1e9f}, {0.0f, 1.0f}, Color::clear), std::out_of_range);
}

TEST(RGBAImageTest, DownSampleAveragesBlocksAndKeepsPartialPixelsByTheirShare) {
  const RGBAImage four = Numbered(4, 4).DownSample(2, Color(99, 99, 99, 99));
  ASSERT_EQ(four.width(), 2);
  ASSERT_EQ(four.height(), 2);
  // The plain average of each 2 x 2 block: the column and row just past it enter at weight 0.
  ExpectColor(four(0, 0), Color(0.5f, 0.5f, 5.5f, 1.0f), "block (0, 0)");
  ExpectColor(four(1, 1), Color(2.5f, 2.5f, 27.5f, 1.0f), "block (1, 1)");

  // 5 x 5 to 2 x 2: the first target pixel covers 0 .. 2.5, columns 0 and 1 whole, 2 by half.
  const RGBAImage five = Numbered(5, 5).DownSample(2, Color::clear);
  ASSERT_EQ(five.width(), 2);
  const float meanX = (0.0f + 1.0f + 0.5f * 2.0f) / 2.5f;
  ExpectColor(five(0, 0), Color(meanX, meanX, meanX + 10 * meanX, 1.0f), "5 x 5, first pixel");

  const RGBAImage source = Numbered(3, 3);
  for (const int level : {1, 0, -4}) {
    const RGBAImage same = source.DownSample(level, Color::clear);
    EXPECT_EQ(same.GetPixels(), source.GetPixels()) << level;
    EXPECT_EQ(source.DownSampleNearestNeighbour(level).GetPixels(), source.GetPixels()) << level;
  }
}

TEST(RGBAImageTest, NearestNeighbourKeepsBothEdgesAndRoundsHalvesToEven) {
  struct Case {
    int width;
    int level;
    std::vector<int> columns;
  };
  const Case cases[] = {
      {4, 2, {0, 3}},
      {6, 2, {0, 2, 5}},         // 2.5 rounds to 2
      {10, 2, {0, 2, 4, 7, 9}},  // 2.25, 4.5 (to 4), 6.75
      {3, 2, {0}},               // one column wide reads column 0
  };
  for (const Case& c : cases) {
    const RGBAImage result = Numbered(c.width, 2).DownSampleNearestNeighbour(c.level);
    ASSERT_EQ(result.width(), static_cast<int>(c.columns.size())) << c.width;
    EXPECT_EQ(result.height(), 1) << "one row high reads row 0";
    for (int i = 0; i < result.width(); ++i) {
      EXPECT_EQ(result(i, 0).r, static_cast<float>(c.columns[static_cast<std::size_t>(i)]))
          << c.width << " wide, column " << i;
      EXPECT_EQ(result(i, 0).g, 0.0f);
    }
  }
}

TEST(RGBAImageTest, ResizeUpRepeatsEachPixelOnABlock) {
  const RGBAImage big = Numbered(2, 2).Resize(4, 4, Color::clear);
  ASSERT_EQ(big.width(), 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      ExpectColor(big(x, y), Numbered(2, 2)(x / 2, y / 2), "resized");
    }
  }
  EXPECT_THROW(big.Resize(-1, 2, Color::clear), std::out_of_range);
}

}  // namespace
}  // namespace Zarn::Fx::Sprites
