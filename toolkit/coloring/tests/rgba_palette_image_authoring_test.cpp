/*
 * Tests how a full-colour image becomes palette indices and how the result is edited. Mapping
 * first looks for a custom colour within range of the pixel, then walks a spiral of neighbours,
 * and falls back to a default index when the walk leaves the picture. EatColor uses the same kind
 * of walk to remove a colour from a finished picture. The remaining tests cover filling,
 * recolouring and the palettes built from an image or from alpha steps.
 */
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "toolkit/coloring/rgba_palette_image.h"
#include "toolkit/images/rgba_image.h"

namespace Zarn::Game::Coloring::Core {
namespace {

using Bytes = std::vector<std::uint8_t>;
using engine::Color;
using Fx::Sprites::RGBAImage;

constexpr RGBAColor kBlack(0, 0, 0, 255);
constexpr RGBAColor kWhite(0xFFFFFFFFu);
constexpr RGBAColor kRed(255, 0, 0, 255);
constexpr RGBAColor kBlue(0, 0, 255, 255);
constexpr RGBAColor kClear(0u);

// Builds an image one pixel high with the colours from left to right, so expected bytes read in
// the same order.
RGBAImage Row(std::initializer_list<Color> colors) {
  RGBAImage image(static_cast<int>(colors.size()), 1);
  int x = 0;
  for (const Color color : colors) image(x++, 0) = color;
  return image;
}

// Black 0, white 1, blue 2, in index order.
RGBAPalette Custom() {
  RGBAPalette palette;
  for (const RGBAColor color : {kBlack, kWhite, kBlue}) palette.AddColor(color);
  return palette;
}

// Range 10 is a distance over the channels. The near-white pixel becomes 252 in red, green and
// blue, about 5.2 from white, so it matches directly; red is 255 away from black, its closest
// colour, and has to search.
TEST(RGBAPaletteImageAuthoringTest, MappingTakesTheClosestCustomColourOrSearchesTheSpiral) {
  // Red is far from every custom colour: it takes the first neighbour on the spiral that has one.
  RGBAImage image(3, 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) image(x, y) = y == 0 ? Color::white : Color::black;
  }
  image(1, 1) = Color::red;
  image(2, 1) = Color(0.99f, 0.99f, 0.99f, 1.0f);  // within range of white
  const RGBAPaletteImage picture(image, Custom(), 10.0f, -1);
  EXPECT_EQ(picture.Width(), 3);
  EXPECT_EQ(picture.DownSample(), 1);
  ASSERT_EQ(picture.ColorsCount(), 3);
  EXPECT_EQ(picture.GetColor(2), kBlue) << "the custom palette in index order";
  EXPECT_EQ(picture.GetBytes(), (Bytes{1, 1, 1, 0, 1, 1, 0, 0, 0}))
      << "red took (2, 1), the first spiral step";
}

TEST(RGBAPaletteImageAuthoringTest, SpiralLeavingThePictureTakesTheDefaultOrGoesOn) {
  // Red, red, white: from the corner the 3 steps are (0, 0), (1, 0) and (1, 1), outside.
  const RGBAImage image = Row({Color::red, Color::red, Color::white});
  // The second red pixel finds white on its first step to the right, so it becomes 1 with or
  // without a default. The corner is left at 0, which here is also the index of black.
  EXPECT_EQ(RGBAPaletteImage(image, Custom(), 10.0f, -1).GetBytes(), (Bytes{0, 1, 1}))
      << "no default: the corner's search ends without a result although white exists";
  EXPECT_EQ(RGBAPaletteImage(image, Custom(), 10.0f, 2).GetBytes(), (Bytes{2, 1, 1}))
      << "the default at the first position outside";
  // Valid indices are 0 to 2. The default is checked when a pixel uses it, not up front, as the
  // next expectation shows.
  EXPECT_THROW(RGBAPaletteImage(image, Custom(), 10.0f, 3), std::out_of_range)
      << "a default outside the custom palette that a pixel needs";
  EXPECT_NO_THROW(RGBAPaletteImage(Row({Color::white}), Custom(), 10.0f, 3))
      << "nobody needs the default";
}

TEST(RGBAPaletteImageAuthoringTest, EatColorTakesNeighboursFromThePictureAsItWas) {
  const RGBAColor palette[] = {kBlack, kWhite, kRed};
  RGBAPaletteImage picture(4, 1, palette);
  picture.SetBytes(Bytes{2, 2, 1, 0});

  // Works on a copy, so that the later calls start from the same bytes 2, 2, 1, 0.
  RGBAPaletteImage withoutDefault = picture;
  withoutDefault.EatColor(kRed, kClear);  // clear is not in the palette: the spiral goes on
  EXPECT_EQ(withoutDefault.GetBytes(), (Bytes{0, 1, 1, 0}))
      << "(0, 0) does not see the white that (1, 0) took";

  RGBAPaletteImage withDefault = picture;
  // White is in the palette at index 1, so the corner takes it once its walk leaves the picture.
  withDefault.EatColor(kRed, kWhite);
  EXPECT_EQ(withDefault.GetBytes(), (Bytes{1, 1, 1, 0}));

  // Blue is not in this palette, so there is nothing to replace.
  RGBAPaletteImage untouched = picture;
  untouched.EatColor(kBlue, kWhite);
  EXPECT_EQ(untouched.GetBytes(), picture.GetBytes());

  // Writing a pixel does not check the palette; EatColor does. The last expectation shows that the
  // first red pixel is still unchanged after the throw.
  picture(3, 0) = 7;
  EXPECT_THROW(picture.EatColor(kRed, kWhite), std::out_of_range) << "a byte beyond the palette";
  EXPECT_EQ(picture(0, 0), 2);
}

TEST(RGBAPaletteImageAuthoringTest, PaletteEditsAndFill) {
  const RGBAColor palette[] = {RGBAColor(127, 63, 0, 127), kBlack, kWhite, kBlack};
  RGBAPaletteImage picture(2, 2, palette);
  EXPECT_EQ(picture.FindColorIndex(kBlack), 1) << "the first of equal colours";
  EXPECT_EQ(picture.FindColorIndex(kRed), -1);

  // Red is missing from the palette, and Fill then uses index 0 instead of failing.
  picture.Fill(kRed);
  EXPECT_EQ(picture.GetBytes(), (Bytes{0, 0, 0, 0}));
  picture.Fill(kWhite);
  EXPECT_EQ(picture.GetBytes(), (Bytes{2, 2, 2, 2}));

  // Red, green and blue are taken from the new colour, while the alpha of an entry is multiplied
  // by the new alpha over 255. White has alpha 255, so entry 0 keeps its 127.
  picture.ReplacePalette(kWhite);
  EXPECT_EQ(picture.GetColor(0), RGBAColor(255, 255, 255, 127));
  EXPECT_EQ(picture.GetColor(1), kWhite);
  picture.ReplacePalette(RGBAColor(10, 20, 30, 128));
  EXPECT_EQ(picture.GetColor(0), RGBAColor(10, 20, 30, 63)) << "127 x 128 / 255";
}

TEST(RGBAPaletteImageAuthoringTest, MajorAndAlphaPalettes) {
  const RGBAImage image = Row({Color::blue, Color::red, Color(1, 0, 0, 0.5f), Color::red,
                               Color(1, 0, 0, 0.5f), Color::red});
  // Red occurs three times, half-transparent red twice and blue once, so a limit of 2 drops blue
  // although it comes first in the image.
  const RGBAPalette major = RGBAPaletteImage::CreateMajorPalette(image, 2);
  ASSERT_EQ(major.Count(), 2);
  EXPECT_EQ(major.GetColor(0)->Color(), kRed);
  EXPECT_EQ(major.GetColor(1)->Color(), RGBAColor(127, 0, 0, 127)) << "premultiplied";
  EXPECT_EQ(RGBAPaletteImage::CreateMajorPalette(image, 0).Count(), 0);

  const RGBAPalette one = RGBAPaletteImage::CreateAlphaPalette(1);
  ASSERT_EQ(one.Count(), 1);
  EXPECT_EQ(one.GetColor(0)->Color(), kClear);
  // The alphas are spread evenly from 0 to 255 and rounded down: 0, 127 and 255 for three entries.
  // A single entry is the clear one.
  const RGBAPalette three = RGBAPaletteImage::CreateAlphaPalette(3);
  ASSERT_EQ(three.Count(), 3);
  EXPECT_EQ(three.GetColor(1)->Color(), RGBAColor(0, 0, 0, 127));
  EXPECT_EQ(three.GetColor(2)->Color(), RGBAColor(0, 0, 0, 255));
  EXPECT_EQ(RGBAPaletteImage::CreateAlphaPalette(0).Count(), 0);
}

}  // namespace
}  // namespace Zarn::Game::Coloring::Core
