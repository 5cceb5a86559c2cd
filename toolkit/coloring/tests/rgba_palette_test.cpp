/*
 * Tests the palette that counts the colours of an image and numbers them by frequency. Load fills
 * a list in index order and a lookup by colour, and the later operations have to keep the two in
 * step. On top of these come the closest-colour search, which can link one palette's entries to
 * another's, and a swatch sheet that draws the entries as cells.
 */
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "toolkit/coloring/rgba_palette.h"

namespace Zarn::Game::Coloring::Core {
namespace {

constexpr RGBAColor kRed(255, 0, 0, 255);
constexpr RGBAColor kGreen(0, 255, 0, 255);
constexpr RGBAColor kBlue(0, 0, 255, 255);
constexpr RGBAColor kClear(0u);

// FillColors appends to the vector, so it starts empty here.
std::vector<RGBAColor> Colors(const RGBAPalette& palette) {
  std::vector<RGBAColor> colors;
  palette.FillColors(colors, palette.Count());
  return colors;
}

TEST(RGBAPaletteTest, LoadCountsColoursAndSortsTheMostFrequentFirst) {
  RGBAPalette palette;
  // Green and blue both twice: they keep the order in which they first appear.
  const RGBAColor pixels[] = {kGreen, kRed, kBlue, kRed, kGreen, kRed, kBlue};
  palette.Load(pixels);
  ASSERT_EQ(palette.Count(), 3);
  EXPECT_EQ(Colors(palette), (std::vector{kRed, kGreen, kBlue}));
  EXPECT_EQ(palette.GetColor(0)->Count(), 3);
  EXPECT_EQ(palette.GetColor(2)->Index(), 2);
  // Looking up by colour and by index leads to the same entry, not to a copy.
  EXPECT_EQ(palette.GetColor(kBlue), palette.GetColor(2));
  EXPECT_EQ(palette.GetColorIndex(kGreen), 1);
  EXPECT_EQ(palette.GetColorIndex(kClear), -1);
  EXPECT_EQ(palette.GetColor(kClear), nullptr);
  // A negative index gives null, so the -1 of a failed GetColorIndex can be passed on; an index
  // past the end throws instead.
  EXPECT_EQ(palette.GetColor(-1), nullptr);
  EXPECT_THROW(palette.GetColor(3), std::out_of_range);

  palette.Load({});
  EXPECT_EQ(palette.Count(), 0);
  EXPECT_EQ(palette.GetColor(kRed), nullptr) << "the map is emptied too";
}

TEST(RGBAPaletteTest, ClosestColourIsExactAtRangeZeroAndTheLaterOneAmongEquals) {
  RGBAPalette palette;
  EXPECT_EQ(palette.FindClosestColor(kRed, 1000.0f), nullptr) << "empty";
  const RGBAColor dark(100, 0, 0, 255);
  const RGBAColor light(120, 0, 0, 255);
  const RGBAColor pixels[] = {dark, dark, light};
  palette.Load(pixels);

  EXPECT_EQ(palette.FindClosestColor(dark, 0.0f)->Color(), dark);
  // The range is a plain distance with its end included: 101 is 1 away from 100, too far for range
  // 0 and just within range 1.
  EXPECT_EQ(palette.FindClosestColor(RGBAColor(101, 0, 0, 255), 0.0f), nullptr);
  EXPECT_EQ(palette.FindClosestColor(RGBAColor(101, 0, 0, 255), 1.0f)->Color(), dark);
  // 110 is 10 from both: the entry of higher index wins.
  EXPECT_EQ(palette.FindClosestColor(RGBAColor(110, 0, 0, 255), 10.0f)->Color(), light);
  EXPECT_EQ(palette.FindClosestColor(RGBAColor(110, 0, 0, 255), 9.9f), nullptr);

  RGBAPalette image;
  const RGBAColor imagePixels[] = {RGBAColor(98, 0, 0, 255), kBlue};
  image.Load(imagePixels);
  // Links the entries of image to their closest ones in palette. 98 is 2 away from dark and gets
  // that palette's own entry; blue has nothing within 5 and gets null.
  image.SetReplaces(palette, 5.0f);
  EXPECT_EQ(image.GetColor(RGBAColor(98, 0, 0, 255))->Replace(), palette.GetColor(dark));
  EXPECT_EQ(image.GetColor(kBlue)->Replace(), nullptr);
}

TEST(RGBAPaletteTest, TruncateDropsTheRestWithoutRenumberingAndAddColorNumbersOnlyTheNewOne) {
  RGBAPalette palette;
  const RGBAColor pixels[] = {kRed, kRed, kRed, kGreen, kGreen, kBlue};
  palette.Load(pixels);
  palette.Truncate(5);
  EXPECT_EQ(palette.Count(), 3) << "nothing to drop";
  // Keeps the two most frequent colours. Blue must leave the lookup by colour as well as the list.
  palette.Truncate(2);
  EXPECT_EQ(Colors(palette), (std::vector{kRed, kGreen}));
  EXPECT_EQ(palette.GetColor(kBlue), nullptr);
  EXPECT_THROW(palette.Truncate(-1), std::out_of_range);

  // Blue returns as a new entry: it takes the next index, 2, and its count is 0 because no pixel
  // was counted.
  palette.AddColor(kBlue);
  palette.AddColor(kRed);  // present: ignored
  ASSERT_EQ(palette.Count(), 3);
  EXPECT_EQ(palette.GetColor(kBlue)->Index(), 2);
  EXPECT_EQ(palette.GetColor(kBlue)->Count(), 0);
  EXPECT_EQ(palette.GetColor(kRed)->Count(), 3);

  std::vector<RGBAColor> some = {kClear};
  // The limit of 2 leaves out blue, the third entry.
  palette.FillColors(some, 2);
  EXPECT_EQ(some, (std::vector{kClear, kRed, kGreen})) << "appended";
}

TEST(RGBAPaletteTest, SwatchSheetFillsCellsFromTheTopLeftAndRepeatsTheLastColour) {
  RGBAPalette palette;
  const RGBAColor pixels[] = {kRed, kRed, kRed, kClear, kClear, kGreen};
  palette.Load(pixels);  // red, clear, green
  // Skipping clear moves green up to the second cell.
  const RGBAColor ignore[] = {kClear};
  // 3 x 1 cells of 2 x 3 pixels: wider than tall.
  const Fx::Sprites::RGBAImage sheet = palette.GetImage(3, 1, 2, 3, ignore);
  // Three cells of width 2 give 6, and one cell of height 3 gives 3. Cell 0 covers x 0 and 1, cell
  // 1 covers 2 and 3, and cell 2 repeats green at 4 and 5.
  ASSERT_EQ(sheet.width(), 6);
  ASSERT_EQ(sheet.height(), 3);
  EXPECT_EQ(sheet(0, 2), engine::Color::red);
  EXPECT_EQ(sheet(1, 0), engine::Color::red);
  EXPECT_EQ(sheet(2, 1), engine::Color::green);
  EXPECT_EQ(sheet(5, 2), engine::Color::green) << "past the colours: the last one again";

  // 1 x 2 cells of 1 x 1: the first cell is the top row.
  const Fx::Sprites::RGBAImage column = palette.GetImage(1, 2, 1, 1, ignore);
  // y counts from the bottom, so the top row of this sheet is y = 1.
  EXPECT_EQ(column(0, 1), engine::Color::red);
  EXPECT_EQ(column(0, 0), engine::Color::green);

  const RGBAColor everything[] = {kRed, kClear, kGreen};
  // With all colours ignored there is no last one to repeat, so a sheet that has a cell to fill
  // must throw.
  EXPECT_THROW(palette.GetImage(1, 1, 1, 1, everything), std::out_of_range);
  EXPECT_EQ(palette.GetImage(0, 4, 1, 1, everything).width(), 0) << "no cell, no colour needed";
}

}  // namespace
}  // namespace Zarn::Game::Coloring::Core
