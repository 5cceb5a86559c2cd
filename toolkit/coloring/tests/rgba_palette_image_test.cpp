/*
 * Pins down the line-art file format and the limits of the picture class. Hand-built files are
 * read and compared with expected pixels, and pictures are encoded and compared with expected
 * bytes, so reader and writer are checked on their own and not just against each other. Bad input
 * must fail in one of two ways: EndOfDataError when the bytes run out, std::out_of_range when a
 * value or the pixel total is unacceptable. Direct access through indices and buffers is held to
 * the same bounds.
 */
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "line_art_bytes.h"
#include "toolkit/coloring/rgba_palette_image.h"
#include "toolkit/coloring/rle_compression/byte_reader.h"

namespace Zarn::Game::Coloring::Core {
namespace {

using Bytes = std::vector<std::uint8_t>;
using RLECompression::EndOfDataError;
using RLECompression::RLEFormat;
using testing::LineArtFile;

constexpr RGBAColor kWhite{0xFFFFFFFFu};
constexpr RGBAColor kBlack{0x000000FFu};

TEST(RGBAPaletteImageTest, WritesTheWorkedExampleByteForByte) {
  const RGBAColor palette[] = {kWhite, kBlack};
  RGBAPaletteImage picture(2, 1, palette);
  picture(0, 0) = 1;
  picture(1, 0) = 1;
  // Eight little-endian 32-bit fields come first: format 2, down-sample 1, width 2, height 1, two
  // palette entries counted and listed, and one run. Black, 0x000000FF, is therefore stored as FF
  // 00 00 00. The final 0x41 is the run: the top two bits hold value 1 and the low six hold the
  // length minus one, so two pixels.
  const Bytes expected = {0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00,
                          0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0xFF, 0xFF,
                          0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x41};
  EXPECT_EQ(picture.EncodeToRLE(RLEFormat::RLE64), expected);

  const RGBAPaletteImage read(expected);
  EXPECT_EQ(read.Width(), 2);
  EXPECT_EQ(read.Height(), 1);
  EXPECT_EQ(read.DownSample(), 1);
  ASSERT_EQ(read.ColorsCount(), 2);
  EXPECT_EQ(read.GetColor(0), kWhite);
  EXPECT_EQ(read.GetColor(1), kBlack);
  EXPECT_EQ(read.GetBytes(), (Bytes{1, 1}));
}

TEST(RGBAPaletteImageTest, PixelsGoRowByRowFromTheBottomAndRunsCrossRowEnds) {
  // 3 x 2: row y = 0 is 2 2 2, row y = 1 is 2 0 1; one run covers the first row and a pixel more.
  const Bytes file = LineArtFile(2, 1, 3, 2, {kBlack.Value()}, 3, {0x83, 0x00, 0x40});
  // Decoded, 0x83 is four pixels of 2, 0x00 one pixel of 0 and 0x40 one pixel of 1, six in all.
  // The fourth pixel of the first run lands at (0, 1).
  const RGBAPaletteImage picture(file);
  EXPECT_EQ(picture(2, 0), 2);
  EXPECT_EQ(picture(0, 1), 2);
  EXPECT_EQ(picture(1, 1), 0);
  EXPECT_EQ(picture(2, 1), 1);
  EXPECT_EQ(picture.GetBytes(), (Bytes{2, 2, 2, 2, 0, 1}));
  EXPECT_EQ(picture.EncodeToRLE(RLEFormat::RLE64), file);
}

TEST(RGBAPaletteImageTest, UnknownFormatsAreReadAndWrittenWithTwoByteRuns) {
  // In a two-byte run the value comes first and then the length minus one: 09 02 is three nines
  // and FF 00 a single 255. Encoding with the same number must also write that number back into
  // the header.
  for (const std::int32_t format : {0, 7, -3}) {
    const Bytes file = LineArtFile(format, 2, 2, 2, {}, 2, {0x09, 0x02, 0xFF, 0x00});
    const RGBAPaletteImage picture(file);
    EXPECT_EQ(picture.GetBytes(), (Bytes{9, 9, 9, 255})) << format;
    EXPECT_EQ(picture.DownSample(), 2) << format;
    EXPECT_EQ(picture.EncodeToRLE(static_cast<RLEFormat>(format)), file) << format;
  }
}

TEST(RGBAPaletteImageTest, BytesBeyondThePictureAreIgnored) {
  // Runs of 5 pixels for a 2 x 2 picture, then stray bytes after the last run.
  Bytes file = LineArtFile(1, 1, 2, 2, {1, 2, 3}, 2, {0x04, 0x02, 0x06, 0x01});
  // The run count of 2 ends the reading, so these bytes are not taken for another run. Of the
  // second run, two pixels of 6, only one fits.
  file.insert(file.end(), {0xDE, 0xAD});
  const RGBAPaletteImage picture(file);
  EXPECT_EQ(picture.GetBytes(), (Bytes{4, 4, 4, 6}));
  EXPECT_EQ(picture.ColorsCount(), 3);
}

TEST(RGBAPaletteImageTest, DamagedFilesFailWithEndOfDataOrOutOfRange) {
  struct Case {
    const char* what;
    Bytes file;
    bool endOfData;  // otherwise std::out_of_range
  };
  // The pixel limit is 8192 x 8192. That size itself passes the limit and fails for its missing
  // pixels, while 65536 x 65536 is 2 to the power 32 and would wrap to 0 in 32-bit arithmetic. In
  // the first short case 0x07 gives eight pixels where nine are needed. The huge run count fails
  // although its first run already fills the single pixel.
  const Case cases[] = {
      {"empty", {}, true},
      {"runs give too few pixels", LineArtFile(2, 1, 3, 3, {}, 1, {0x07}), false},
      {"no runs at all", LineArtFile(2, 1, 1, 1, {}, 0, {}), false},
      {"negative width", LineArtFile(2, 1, -1, 4, {}, 0, {}), false},
      {"negative height", LineArtFile(2, 1, 4, INT32_MIN, {}, 0, {}), false},
      {"product overflows 32 bits", LineArtFile(2, 1, 65536, 65536, {}, 0, {}), false},
      {"one row over the limit", LineArtFile(2, 1, 8192, 8193, {}, 0, {}), false},
      {"largest picture without runs", LineArtFile(2, 1, 8192, 8192, {}, 0, {}), false},
      {"down-sample 0", LineArtFile(2, 0, 1, 1, {}, 1, {0x00}), false},
      {"down-sample negative", LineArtFile(2, -4, 1, 1, {}, 1, {0x00}), false},
      {"palette count beyond the data",
       [] {
         Bytes f = LineArtFile(2, 1, 1, 1, {}, 1, {0x00});
         f[16] = 0xFF;  // palette count 0x000000FF with 5 bytes left
         return f;
       }(),
       true},
      {"huge palette count",
       [] {
         Bytes f = LineArtFile(2, 1, 1, 1, {}, 1, {0x00});
         // The palette count lies at offsets 16 to 19, behind four 4-byte fields, lowest byte
         // first. This makes it 0x7FFFFFFF, the largest positive count.
         f[16] = 0xFF, f[17] = 0xFF, f[18] = 0xFF, f[19] = 0x7F;
         return f;
       }(),
       true},
      {"huge run count", LineArtFile(1, 1, 1, 1, {}, INT32_MAX, {0x00, 0x00}), true},
      {"run cut in half", LineArtFile(1, 1, 2, 1, {}, 1, {0x00}), true},
  };
  for (const Case& c : cases) {
    if (c.endOfData) {
      EXPECT_THROW(RGBAPaletteImage{c.file}, EndOfDataError) << c.what;
    } else {
      EXPECT_THROW(RGBAPaletteImage{c.file}, std::out_of_range) << c.what;
    }
  }
}

TEST(RGBAPaletteImageTest, EveryCutOffFileFailsWithEndOfData) {
  const RGBAColor palette[] = {kWhite, kBlack, RGBAColor(1, 2, 3, 4)};
  RGBAPaletteImage picture(5, 3, palette);
  for (std::int32_t y = 0; y < 3; ++y) {
    // The values 0 to 2 fit all four encodings, and pixels next to each other in a row differ, so
    // the files hold many short runs.
    for (std::int32_t x = 0; x < 5; ++x) picture(x, y) = static_cast<std::uint8_t>((x + y) % 3);
  }
  for (const RLEFormat format : {RLEFormat::RLE256, RLEFormat::RLE64, RLEFormat::RLEAdaptive2Bpp,
                                 RLEFormat::RLEAdaptive4Bpp}) {
    const Bytes file = picture.EncodeToRLE(format);
    // Covers cuts inside the header, the palette and the runs. Even a file that lacks just its
    // last byte must report missing data, not too few pixels.
    for (std::size_t size = 0; size < file.size(); ++size) {
      const Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size));
      EXPECT_THROW(RGBAPaletteImage{cut}, EndOfDataError)
          << "format " << static_cast<int>(format) << ", " << size << " bytes";
    }
    // The complete file has to read, or the loop above could pass on a file that is broken anyway.
    EXPECT_EQ(RGBAPaletteImage(file).GetBytes(), picture.GetBytes());
  }
}

TEST(RGBAPaletteImageTest, WritersRefusePixelValuesTheirEncodingCannotHold) {
  struct Case {
    RLEFormat format;
    std::uint8_t largest;
  };
  const Case cases[] = {{RLEFormat::RLE64, 3},
                        {RLEFormat::RLEAdaptive2Bpp, 4},
                        {RLEFormat::RLEAdaptive4Bpp, 16},
                        {RLEFormat::RLE256, 255}};
  for (const Case& c : cases) {
    // New pixels start at 0, and an empty palette is no obstacle, as pixel values are not checked
    // against it here.
    RGBAPaletteImage picture(2, 1, {});
    picture(0, 0) = c.largest;
    EXPECT_EQ(RGBAPaletteImage(picture.EncodeToRLE(c.format)).GetBytes(), (Bytes{c.largest, 0}));
    // 255 fills the byte, so there is no larger value to refuse; adding 1 would wrap to 0.
    if (c.largest == 255) continue;
    picture(1, 0) = static_cast<std::uint8_t>(c.largest + 1);
    EXPECT_THROW(picture.EncodeToRLE(c.format), std::out_of_range)
        << "format " << static_cast<int>(c.format);
  }
}

TEST(RGBAPaletteImageTest, PictureWithoutPixelsReadsButCannotBeWritten) {
  // Zero width makes zero pixels, so a file with no runs is complete. The height is still kept.
  const RGBAPaletteImage read(LineArtFile(2, 1, 0, 7, {}, 0, {}));
  EXPECT_EQ(read.Height(), 7);
  EXPECT_TRUE(read.GetBytes().empty());
  EXPECT_THROW(read.EncodeToRLE(RLEFormat::RLE64), std::out_of_range);
}

TEST(RGBAPaletteImageTest, NegativePaletteCountReadsNoColour) {
  Bytes file = LineArtFile(2, 1, 1, 1, {}, 1, {0x40});
  // Sets the highest byte of the count. With no colours read, the run count follows directly, and
  // the run 0x40 gives one pixel of value 1.
  file[19] = 0x80;  // palette count INT32_MIN
  const RGBAPaletteImage negative(file);
  EXPECT_EQ(negative.ColorsCount(), 0);
  EXPECT_EQ(negative(0, 0), 1);
}

TEST(RGBAPaletteImageTest, SizesAndIndicesOutsideThePictureAreRefused) {
  EXPECT_THROW(RGBAPaletteImage(-1, 1, {}), std::out_of_range);
  // One column more than the limit of 8192 x 8192 pixels, refused by the constructor just as the
  // reader refuses one row more.
  EXPECT_THROW(RGBAPaletteImage(8193, 8192, {}), std::out_of_range);

  const RGBAColor palette[] = {kBlack};
  RGBAPaletteImage picture(3, 2, palette);
  // A refused value leaves the old one in place.
  EXPECT_THROW(picture.SetDownSample(0), std::out_of_range);
  EXPECT_EQ(picture.DownSample(), 1);
  picture.SetDownSample(4);
  EXPECT_EQ(RGBAPaletteImage(picture.EncodeToRLE(RLEFormat::RLE64)).DownSample(), 4);

  EXPECT_TRUE(picture.IsPixelInBounds(2, 1));
  // One position just past each of the four edges. For (3, 0) the flat index would be 3, which is
  // a real pixel in the next row, so x and y need separate checks.
  for (const auto& [x, y] :
       {std::pair{3, 0}, std::pair{0, 2}, std::pair{-1, 0}, std::pair{0, -1}}) {
    EXPECT_FALSE(picture.IsPixelInBounds(x, y));
    EXPECT_THROW(picture(x, y), std::out_of_range) << x << ", " << y;
  }
  EXPECT_THROW(picture.GetColor(1), std::out_of_range);
  EXPECT_THROW(picture.GetColor(-1), std::out_of_range);

  // The picture has six pixels, so five bytes are too few in both directions.
  Bytes small(5);
  EXPECT_THROW(picture.GetBytes(small), std::out_of_range);
  EXPECT_THROW(picture.SetBytes(small), std::out_of_range);
  // A longer source is accepted and its seventh byte ignored. Pixel (0, 1) has flat index 3 and so
  // receives 4.
  const Bytes longer = {1, 2, 3, 4, 5, 6, 7};
  picture.SetBytes(longer);
  EXPECT_EQ(picture(0, 1), 4);
  // The filler 0xEE shows that GetBytes writes six bytes and leaves the rest of the buffer alone.
  Bytes out(8, 0xEE);
  picture.GetBytes(out);
  EXPECT_EQ(out, (Bytes{1, 2, 3, 4, 5, 6, 0xEE, 0xEE}));
}

}  // namespace
}  // namespace Zarn::Game::Coloring::Core
