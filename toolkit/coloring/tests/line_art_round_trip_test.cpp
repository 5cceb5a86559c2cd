// Writing a picture and reading it back gives the same picture, for every encoding and for
// pictures of every shape: noise, long runs, runs that cross rows, single rows and columns.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "toolkit/coloring/rgba_palette_image.h"

namespace Zarn::Game::Coloring::Core {
namespace {

using Bytes = std::vector<std::uint8_t>;
using RLECompression::RLEFormat;

// Pairs a format with the largest pixel value the test paints for it. A limit set too high makes
// EncodeToRLE throw std::out_of_range for the narrow formats, and one set too low leaves part of
// their range untested.
struct Encoding {
  RLEFormat format;
  int largestValue;
};

// The limits 3, 4 and 16 are the largest values those three writers accept; one more is refused.
// The cast 99 checks that a picture also survives under a format number picked freely. Adding or
// removing a row changes the picture count expected at the end of the test.
constexpr Encoding kEncodings[] = {
    {RLEFormat::None, 255},
    {RLEFormat::RLE256, 255},
    {RLEFormat::RLE64, 3},
    {RLEFormat::RLEAdaptive2Bpp, 4},
    {RLEFormat::RLEAdaptive4Bpp, 16},
    {static_cast<RLEFormat>(99), 255},
};

// Failure messages print the shape as its number, counted from 0 in this order, so "shape 2" is
// Constant.
enum class Shape { Noise, LongRuns, Constant, Outlines };

// Fills the picture row by row in the way the shape says, with values 0 to `largest`.
void Paint(RGBAPaletteImage& picture, Shape shape, int largest, std::mt19937& random) {
  // The + 1 makes the limit inclusive: with largest 3 the remainder is 0 to 3.
  const auto value = [&] { return static_cast<std::uint8_t>(random() % (largest + 1)); };
  const std::size_t size =
      static_cast<std::size_t>(picture.Width()) * static_cast<std::size_t>(picture.Height());
  Bytes bytes;
  bytes.reserve(size);
  switch (shape) {
    case Shape::Noise:
      while (bytes.size() < size) bytes.push_back(value());
      break;
    // A run is 1 to 700 pixels long, often longer than a row, so runs cross row ends. The last one
    // may overshoot the picture.
    case Shape::LongRuns:
      while (bytes.size() < size) bytes.insert(bytes.end(), 1 + random() % 700, value());
      break;
    case Shape::Constant:
      bytes.assign(size, value());
      break;
    case Shape::Outlines: {  // mostly background, thin lines of the largest value
      const std::uint8_t line = static_cast<std::uint8_t>(largest);
      for (std::int32_t y = 0; y < picture.Height(); ++y) {
        for (std::int32_t x = 0; x < picture.Width(); ++x) {
          const bool onLine = (x + y) % 17 == 0 || (x * x + y * y) % 53 < 2;
          bytes.push_back(onLine ? line : 0);
        }
      }
      break;
    }
  }
  // Cuts off what the last long run added beyond the picture; the other shapes already have the
  // exact size.
  bytes.resize(size);
  picture.SetBytes(bytes);
}

void ExpectSamePicture(const RGBAPaletteImage& read, const RGBAPaletteImage& written,
                       const std::string& what) {
  EXPECT_EQ(read.Width(), written.Width()) << what;
  EXPECT_EQ(read.Height(), written.Height()) << what;
  EXPECT_EQ(read.DownSample(), written.DownSample()) << what;
  // Stops here on a mismatch, because the loop below indexes both palettes with one count and
  // GetColor throws outside its palette. It leaves only this helper, so the calling test goes on.
  ASSERT_EQ(read.ColorsCount(), written.ColorsCount()) << what;
  for (int i = 0; i < read.ColorsCount(); ++i) {
    EXPECT_EQ(read.GetColor(i), written.GetColor(i)) << what << ", colour " << i;
  }
  EXPECT_EQ(read.GetBytes(), written.GetBytes()) << what;
}

TEST(LineArtRoundTripTest, EveryPictureComesBackExactlyInEveryEncoding) {
  // The fixed seed repeats the same random sequence, so a failure can be run again.
  std::mt19937 random(7);
  const std::pair<std::int32_t, std::int32_t> fixedSizes[] = {
      {1, 1}, {1, 300}, {300, 1}, {64, 64}, {257, 3}};
  int pictures = 0;
  for (const Encoding& encoding : kEncodings) {
    for (const Shape shape : {Shape::Noise, Shape::LongRuns, Shape::Constant, Shape::Outlines}) {
      for (int round = 0; round < 12; ++round) {
        // Rounds 0 to 4 take the fixed sizes, and rounds 5 to 11 draw both sides from 1 to 90.
        const auto [width, height] = round < 5
                                         ? fixedSizes[round]
                                         : std::pair{static_cast<std::int32_t>(1 + random() % 90),
                                                     static_cast<std::int32_t>(1 + random() % 90)};
        // The palette has 0 to 19 colours regardless of the pixel values, so bytes without a
        // colour must survive the trip too.
        std::vector<RGBAColor> palette(random() % 20);
        for (RGBAColor& color : palette) color = RGBAColor(static_cast<std::uint32_t>(random()));

        RGBAPaletteImage written(width, height, palette);
        written.SetDownSample(static_cast<std::int32_t>(1 + random() % 8));
        Paint(written, shape, encoding.largestValue, random);

        const std::string what = "format " + std::to_string(static_cast<int>(encoding.format)) +
                                 ", shape " + std::to_string(static_cast<int>(shape)) + ", " +
                                 std::to_string(width) + " x " + std::to_string(height);
        const Bytes file = written.EncodeToRLE(encoding.format);
        const RGBAPaletteImage read(file);
        ExpectSamePicture(read, written, what);
        // Encoding the picture just read must give the same bytes again, which also catches a
        // field that is read wrongly but compares equal.
        EXPECT_EQ(read.EncodeToRLE(encoding.format), file) << what;
        ++pictures;
      }
    }
  }
  // Guards against loops that silently skip work: 6 encodings, 4 shapes and 12 rounds make 288
  // pictures.
  EXPECT_EQ(pictures, 6 * 4 * 12);
}

#ifdef TUFFIN_LINE_ART_CORPUS
// The fuzz target's seeds must stay readable pictures, or the fuzzer starts from nothing.
TEST(LineArtRoundTripTest, SeedCorpusHoldsOnlyReadablePictures) {
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(TUFFIN_LINE_ART_CORPUS)) {
    std::ifstream in(entry.path(), std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The braces matter: with parentheses the statement would declare a variable called file
    // instead of reading the bytes.
    EXPECT_NO_THROW(RGBAPaletteImage{file}) << entry.path();
    ++seeds;
  }
  // Without a minimum, an empty directory would pass.
  EXPECT_GE(seeds, 6);
}
#endif

}  // namespace
}  // namespace Zarn::Game::Coloring::Core
