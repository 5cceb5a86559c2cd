/*
 * Checks the editing operations on small images where one or two pixels are set, so that each
 * expected value can be worked out by hand. Crop, blur and padding return new images, while the
 * alpha filter changes the image it is called on. The padding tests also follow the box handed
 * back through the reference argument, both on success and after a throw.
 */
#include <gtest/gtest.h>

#include "toolkit/images/image_errors.h"
#include "toolkit/images/rgba_image.h"

namespace Zarn::Fx::Sprites {
namespace {

using engine::BoundsInt;
using engine::Color;

TEST(RGBAImageEditTest, CropFillsWhatLiesOutsideWithTheDefault) {
  RGBAImage image(2, 2);
  image(1, 1) = Color::red;
  // Only (1, 1) of the source falls inside the part cut out and lands at (0, 0); the rest lies
  // past the right or top edge.
  const RGBAImage cropped = image.Crop(1, 1, 2, 2, Color::blue);
  ASSERT_EQ(cropped.width(), 2);
  EXPECT_EQ(cropped(0, 0), Color::red);
  EXPECT_EQ(cropped(1, 0), Color::blue);
  EXPECT_EQ(cropped(0, 1), Color::blue);
  EXPECT_EQ(image(0, 0), Color::clear) << "the source is left alone";
}

TEST(RGBAImageEditTest, SimpleBlurCountsThePixelTwiceAndItsEdgeNeighboursOnce) {
  RGBAImage image(5, 5);
  image(2, 2) = Color::white;
  const RGBAImage blurred = image.SimpleBlur(Color::clear);
  EXPECT_FLOAT_EQ(blurred(2, 2).a, 2.0f / 6.0f);
  for (const auto& [x, y] : {std::pair{1, 2}, std::pair{3, 2}, std::pair{2, 1}, std::pair{2, 3}}) {
    EXPECT_FLOAT_EQ(blurred(x, y).a, 1.0f / 6.0f) << x << ", " << y;
  }
  // Pixel (1, 1) touches the white pixel only at a corner.
  EXPECT_EQ(blurred(1, 1).a, 0.0f) << "diagonals are not used";
  // At the border the default colour stands in for the missing neighbours.
  EXPECT_FLOAT_EQ(RGBAImage(1, 1).SimpleBlur(Color::white)(0, 0).a, 4.0f / 6.0f);
}

TEST(RGBAImageEditTest, PaddingsCropToTheOpaquePixelsAndReportTheCoveredBox) {
  RGBAImage image(8, 8);
  image(3, 5) = Color::red;
  image(6, 1) = Color(0, 0, 1, 0.5f);  // below the cut-off
  BoundsInt bounds;
  // The box is the single pixel (3, 5), so each side is 1 + 2 * 2 = 5 and the red pixel moves to
  // (2, 2).
  const RGBAImage padded = image.SetTransparentPaddings(2, 0.9f, Color::clear, true, bounds);
  ASSERT_EQ(padded.width(), 5);
  ASSERT_EQ(padded.height(), 5);
  EXPECT_EQ(padded(2, 2), Color::red);
  EXPECT_EQ(padded(0, 0), Color::clear);
  // The size is last minus first, so a box of one pixel reports 0, not 1.
  EXPECT_EQ(bounds, BoundsInt({3, 5, 0}, {0, 0, 0}));

  // Without crop the whole image is kept, the padding read as the default colour.
  const RGBAImage whole = image.SetTransparentPaddings(1, 0.9f, Color::green, false, bounds);
  EXPECT_EQ(whole.width(), 10);
  EXPECT_EQ(whole(0, 0), Color::green);
  // With a padding of 1 and no crop, source pixel (3, 5) moves by one in each direction.
  EXPECT_EQ(whole(4, 6), Color::red);
  EXPECT_EQ(bounds, BoundsInt({0, 0, 0}, {7, 7, 0}));
}

TEST(RGBAImageEditTest, TooTransparentToCropThrowsAndLeavesTheBoundsAlone) {
  // Values unlike a default box, so that a reset would show up as well as a new result.
  const BoundsInt before({1, 2, 3}, {4, 5, 6});
  BoundsInt bounds = before;
  // Each side comes to 0 - 511 + 1 + 64 = -446, which is negative despite the padding.
  EXPECT_THROW(RGBAImage(512, 512).SetTransparentPaddings(32, 0.9f, Color::clear, true, bounds),
               TransparentImageException);
  EXPECT_EQ(bounds, before);

  // 2 x 2 without an opaque pixel and without padding: size (2 - 2) x (2 - 2), allowed.
  const RGBAImage empty =
      RGBAImage(2, 2).SetTransparentPaddings(0, 0.9f, Color::clear, true, bounds);
  EXPECT_EQ(empty.width(), 0);
  EXPECT_EQ(empty.height(), 0);
}

TEST(RGBAImageEditTest, SquareAlphaFilterHardensAlphaInPlace) {
  RGBAImage image(3, 1);
  image(0, 0) = Color(0.2f, 0.3f, 0.4f, 0.0f);
  image(1, 0) = Color(0.2f, 0.3f, 0.4f, 0.5f);
  image(2, 0) = Color(0.2f, 0.3f, 0.4f, 1.0f);
  image.SquareAlphaFilter();
  EXPECT_FLOAT_EQ(image(0, 0).a, 0.0f);
  // 1 - 0.5 * 0.5 = 0.75, while the two ends of the range do not move.
  EXPECT_FLOAT_EQ(image(1, 0).a, 0.75f);
  EXPECT_FLOAT_EQ(image(2, 0).a, 1.0f);
  EXPECT_FLOAT_EQ(image(1, 0).g, 0.3f);
}

}  // namespace
}  // namespace Zarn::Fx::Sprites
