/*
 * Checks the run encodings byte by byte, in both directions, through the readers and writers that
 * RGBAPaletteImage picks for a format. The compressor cuts the input into runs, asking the line
 * writer for the longest run of each value, and the writer then packs a run into one or two bytes.
 * An RLELine holds the value and the length minus one, so {3, 63} means 64 bytes of value 3. The
 * later tests cover refusals, which must leave the output and the loaded runs as they were.
 */
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "toolkit/coloring/rgba_palette_image.h"
#include "toolkit/coloring/rle_compression/byte_reader.h"
#include "toolkit/coloring/rle_compression/byte_writer.h"
#include "toolkit/coloring/rle_compression/rle_adaptive_line.h"
#include "toolkit/coloring/rle_compression/rle_compressor.h"

namespace Zarn::Game::Coloring::Core::RLECompression {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Repeat(std::size_t count, std::uint8_t value) { return Bytes(count, value); }

// The first argument is taken by value, so the caller's vector is not changed.
Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The run bytes of a section, after its four count bytes.
Bytes RunBytesOf(RLEFormat format, const Bytes& input, std::int32_t* count = nullptr) {
  RLECompressor compressor(RGBAPaletteImage::GetRLELinesWriter(format));
  compressor.LoadBytes(input);
  const Bytes section = compressor.Compress();
  ByteReader reader(section);
  // The count is read back from the section itself, so a test can compare it with the run bytes
  // that really follow.
  const std::int32_t runs = reader.ReadInt32();
  if (count != nullptr) *count = runs;
  return Bytes(section.begin() + 4, section.end());
}

TEST(RLELineCodecTest, CompressorCutsRunsAtValueChangesAndAtEachEncodingsLongestRun) {
  struct Case {
    const char* what;
    RLEFormat format;
    Bytes input;
    Bytes runs;
  };
  // Adaptive bytes keep the top bit clear for zeros, with seven length bits. Otherwise the top bit
  // is set, then come bpp bits of value minus one, and the rest is length minus one. Forty 3s at 2
  // bpp split into 31 and 9: DE is 1 10 11110 and C8 is 1 10 01000. At 4 bpp, FE is 1 1111 110,
  // seven bytes of value 16.
  const Case cases[] = {
      {"RLE256 stops at 255", RLEFormat::RLE256, Repeat(300, 5), {0x05, 0xFE, 0x05, 0x2C}},
      {"RLE256 any value",
       RLEFormat::RLE256,
       {255, 255, 0, 7},
       {0xFF, 0x01, 0x00, 0x00, 0x07, 0x00}},
      {"RLE64 64 zeros", RLEFormat::RLE64, Repeat(64, 0), {0x3F}},
      {"RLE64 65 zeros", RLEFormat::RLE64, Repeat(65, 0), {0x3F, 0x00}},
      {"RLE64 value in the top bits", RLEFormat::RLE64, {1, 1, 2, 3, 3, 3}, {0x41, 0x80, 0xC2}},
      {"adaptive 2 bpp zeros stop at 127",
       RLEFormat::RLEAdaptive2Bpp,
       Repeat(200, 0),
       {0x7E, 0x48}},
      {"adaptive 2 bpp others stop at 31", RLEFormat::RLEAdaptive2Bpp, Repeat(40, 3), {0xDE, 0xC8}},
      {"adaptive 2 bpp mixed", RLEFormat::RLEAdaptive2Bpp, {0, 1, 4, 4}, {0x00, 0x80, 0xE1}},
      {"adaptive 4 bpp 7 of 16", RLEFormat::RLEAdaptive4Bpp, Repeat(7, 16), {0xFE}},
      {"adaptive 4 bpp 8 of 16", RLEFormat::RLEAdaptive4Bpp, Repeat(8, 16), {0xFE, 0xF8}},
      {"format 0 is RLE256", RLEFormat::None, Repeat(3, 9), {0x09, 0x02}},
      {"format 7 is RLE256", static_cast<RLEFormat>(7), Repeat(3, 9), {0x09, 0x02}},
      {"one byte", RLEFormat::RLE64, {2}, {0x80}},
  };
  for (const Case& c : cases) {
    std::int32_t count = 0;
    const Bytes runs = RunBytesOf(c.format, c.input, &count);
    EXPECT_EQ(runs, c.runs) << c.what;
    // The other formats in the table, including the unknown 0 and 7, fall back to RLE256 with its
    // two bytes per run.
    const std::size_t perRun =
        (c.format == RLEFormat::RLE64 || c.format == RLEFormat::RLEAdaptive2Bpp ||
         c.format == RLEFormat::RLEAdaptive4Bpp)
            ? 1
            : 2;
    EXPECT_EQ(static_cast<std::size_t>(count), c.runs.size() / perRun) << c.what;
  }
}

TEST(RLELineCodecTest, SectionIsALittleEndianCountFollowedByTheRuns) {
  RLECompressor compressor(RGBAPaletteImage::GetRLELinesWriter(RLEFormat::RLE64));
  // 64 * 300 zeros make exactly 300 full runs and the closing 1 adds another. A count above 255
  // needs a second byte, which makes the byte order visible: 301 is 0x012D, stored as 2D 01.
  compressor.LoadBytes(Concat(Repeat(64 * 300, 0), {1}));
  const Bytes section = compressor.Compress();
  ASSERT_EQ(section.size(), 4u + 301u);
  EXPECT_EQ(Bytes(section.begin(), section.begin() + 4), (Bytes{0x2D, 0x01, 0x00, 0x00}));  // 301
  // The last run is 01 000000 in bits: value 1, length one.
  EXPECT_EQ(section.back(), 0x40);
}

// The compressor ends adaptive runs one short of what the length field can hold, for example at 31
// where five bits allow 32. Readers must still decode a full field, as data may contain it.
TEST(RLELineCodecTest, ReadersAcceptTheFullOffsetFieldTheWritersNeverFill) {
  struct Case {
    const char* what;
    RLEFormat format;
    Bytes bytes;
    RLELine line;
  };
  // 8F at 4 bpp is 1 0001 111: value field 1 means value 2, and length field 7 means eight bytes.
  const Case cases[] = {
      {"adaptive 2 bpp FF", RLEFormat::RLEAdaptive2Bpp, {0xFF}, {4, 31}},
      {"adaptive 2 bpp 7F", RLEFormat::RLEAdaptive2Bpp, {0x7F}, {0, 127}},
      {"adaptive 2 bpp 80", RLEFormat::RLEAdaptive2Bpp, {0x80}, {1, 0}},
      {"adaptive 4 bpp FF", RLEFormat::RLEAdaptive4Bpp, {0xFF}, {16, 7}},
      {"adaptive 4 bpp 8F", RLEFormat::RLEAdaptive4Bpp, {0x8F}, {2, 7}},
      {"RLE64 FF", RLEFormat::RLE64, {0xFF}, {3, 63}},
      {"RLE256 run of 256", RLEFormat::RLE256, {0xAB, 0xFF}, {0xAB, 255}},
  };
  for (const Case& c : cases) {
    ByteReader reader(c.bytes);
    EXPECT_EQ(RGBAPaletteImage::GetRLELinesReader(c.format)->Read(reader), c.line) << c.what;
    EXPECT_EQ(reader.Remaining(), 0u) << c.what;
  }
}

// The limits here are those of the bit fields, which for adaptive formats lie one above the run
// length the compressor stops at. A 2 bpp writer therefore takes {4, 31}, a run of 32, but refuses
// {1, 32}.
TEST(RLELineCodecTest, WritersStoreTheLargestFieldsTheyHoldAndRefuseAnythingBeyond) {
  struct Case {
    const char* what;
    RLEFormat format;
    RLELine line;
    int expected;  // the byte, or -1 for a refusal
  };
  const Case cases[] = {
      {"RLE64 value 3 run 64", RLEFormat::RLE64, {3, 63}, 0xFF},
      {"RLE64 value 4", RLEFormat::RLE64, {4, 0}, -1},
      {"RLE64 run 65", RLEFormat::RLE64, {0, 64}, -1},
      {"adaptive 2 bpp value 4 run 32", RLEFormat::RLEAdaptive2Bpp, {4, 31}, 0xFF},
      {"adaptive 2 bpp 128 zeros", RLEFormat::RLEAdaptive2Bpp, {0, 127}, 0x7F},
      {"adaptive 2 bpp value 5", RLEFormat::RLEAdaptive2Bpp, {5, 0}, -1},
      {"adaptive 2 bpp run 33", RLEFormat::RLEAdaptive2Bpp, {1, 32}, -1},
      {"adaptive 2 bpp 129 zeros", RLEFormat::RLEAdaptive2Bpp, {0, 128}, -1},
      {"adaptive 4 bpp value 16 run 8", RLEFormat::RLEAdaptive4Bpp, {16, 7}, 0xFF},
      {"adaptive 4 bpp value 17", RLEFormat::RLEAdaptive4Bpp, {17, 0}, -1},
      {"adaptive 4 bpp run 9", RLEFormat::RLEAdaptive4Bpp, {1, 8}, -1},
  };
  for (const Case& c : cases) {
    ByteWriter writer;
    const auto lineWriter = RGBAPaletteImage::GetRLELinesWriter(c.format);
    if (c.expected < 0) {
      EXPECT_THROW(lineWriter->Write(c.line, writer), std::out_of_range) << c.what;
      // A refusal must come before the first byte is written, or a broken run would remain in the
      // output.
      EXPECT_EQ(writer.Size(), 0u) << c.what;
    } else {
      lineWriter->Write(c.line, writer);
      EXPECT_EQ(Bytes(writer.Bytes().begin(), writer.Bytes().end()),
                Bytes{static_cast<std::uint8_t>(c.expected)})
          << c.what;
    }
  }
}

TEST(RLELineCodecTest, RefusedSectionLeavesTheOutputAsItWas) {
  RLECompressor compressor(RGBAPaletteImage::GetRLELinesWriter(RLEFormat::RLE64));
  // Value 4 does not fit RLE64's two bits, and it comes after two runs that do fit. Writing run by
  // run without checking first would leave those two behind.
  compressor.LoadBytes(Bytes{0, 0, 1, 4, 2});
  ByteWriter writer;
  // Bytes already in the writer make it visible that a failed call neither adds to them nor
  // removes them.
  writer.WriteInt32(42);
  EXPECT_THROW(compressor.Compress(writer), std::out_of_range);
  EXPECT_EQ(Bytes(writer.Bytes().begin(), writer.Bytes().end()), (Bytes{42, 0, 0, 0}));
}

TEST(RLELineCodecTest, LoadBytesOfNothingFailsAndKeepsTheRunsItHad) {
  RLECompressor compressor(RGBAPaletteImage::GetRLELinesWriter(RLEFormat::RLE256));
  compressor.LoadBytes(Bytes{1, 1, 2});
  EXPECT_THROW(compressor.LoadBytes(Bytes{}), std::out_of_range);
  // The runs of {1, 1, 2} are still there: two 1s and a single 2.
  EXPECT_EQ(compressor.Lines().size(), 2u);
  compressor.LoadBytes(Bytes{3});  // replaces, never appends
  ASSERT_EQ(compressor.Lines().size(), 1u);
  EXPECT_EQ(compressor.Lines()[0], RLELine(3, 0));
}

TEST(RLELineCodecTest, AdaptiveCodecsNeedRoomForBothFields) {
  // A byte has one flag bit and seven others. With bpp 7 nothing is left for the length, and with
  // 0 or less there is no value field.
  for (const int bpp : {0, 7, -1}) {
    EXPECT_THROW(RLEAdaptiveLineReader{bpp}, std::out_of_range) << bpp;
    EXPECT_THROW(RLEAdaptiveLineWriter{bpp}, std::out_of_range) << bpp;
  }
  // The limit depends on the value: zeros use seven length bits, giving 2^7 - 1 = 127, while other
  // values use 7 - bpp bits, giving 31 for 2 bpp and 7 for 4 bpp.
  EXPECT_EQ(RLEAdaptiveLineWriter(2).GetLineMax(0), 127);
  EXPECT_EQ(RLEAdaptiveLineWriter(2).GetLineMax(1), 31);
  EXPECT_EQ(RLEAdaptiveLineWriter(4).GetLineMax(9), 7);
}

}  // namespace
}  // namespace Zarn::Game::Coloring::Core::RLECompression
