/*
 * Builds run sections by hand or with the compressor, expands them through RLEDecompressor and
 * compares the bytes, the reader position and the errors. A section is a four-byte count followed
 * by that many runs, and the line reader handed to the decompressor decides how a run is decoded.
 * Read has to come first, because the expansion calls work from the runs it stored. Bad counts
 * fail in Read, while a result that is too large, or a target that is too long, fails only on
 * expansion.
 */
#include <cstdint>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "line_art_bytes.h"
#include "toolkit/coloring/rle_compression/byte_reader.h"
#include "toolkit/coloring/rle_compression/rle_compressor.h"
#include "toolkit/coloring/rle_compression/rle_constants.h"
#include "toolkit/coloring/rle_compression/rle_decompressor.h"
#include "toolkit/coloring/rle_compression/rle_line_256.h"
#include "toolkit/coloring/rle_compression/rle_line_64.h"

namespace Zarn::Game::Coloring::Core::RLECompression {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::AppendInt32;

Bytes Section(std::int32_t count, const Bytes& runs) {
  Bytes bytes;
  // The cast keeps the bit pattern, so negative counts can be written as well: -1 becomes four FF
  // bytes.
  AppendInt32(bytes, static_cast<std::uint32_t>(count));
  bytes.insert(bytes.end(), runs.begin(), runs.end());
  return bytes;
}

// What the creative minigames do with the run section in their picture assets.
Bytes ExpandRLE64Section(const Bytes& section) {
  ByteReader reader(section);
  RLEDecompressor decompressor(std::make_unique<RLELine64Reader>());
  decompressor.Read(reader);
  return decompressor.Decompress();
}

TEST(RLEDecompressorTest, RLE64SectionsOfAnyBytesExpandBackExactly) {
  // A fixed seed gives the same inputs on every run, so the round number printed on failure is
  // enough to reproduce it.
  std::mt19937 random(2024);
  for (int round = 0; round < 200; ++round) {
    Bytes input;
    const int runs = 1 + static_cast<int>(random() % 40);
    for (int r = 0; r < runs; ++r) {
      // RLE64 has two bits for the value, so the input must stay within 0 to 3.
      const auto value = static_cast<std::uint8_t>(random() % 4);
      // Lengths reach 300 so that the compressor has to split them: 300 equal bytes become four
      // runs of 64 and one of 44.
      input.insert(input.end(), 1 + random() % 300, value);
    }
    RLECompressor compressor(std::make_unique<RLELine64Writer>());
    compressor.LoadBytes(input);
    EXPECT_EQ(ExpandRLE64Section(compressor.Compress()), input) << "round " << round;
  }
}

TEST(RLEDecompressorTest, ReadAppendsToTheRunsAlreadyRead) {
  const Bytes sections = [] {
    // In RLE256 the second byte is the length minus one: 01 02 is three 1s and 03 00 a single 3.
    Bytes bytes = Section(2, {0x01, 0x02, 0x03, 0x00});
    const Bytes second = Section(1, {0x07, 0x01});
    bytes.insert(bytes.end(), second.begin(), second.end());
    return bytes;
  }();
  ByteReader reader(sections);
  RLEDecompressor decompressor(std::make_unique<RLELine256Reader>());
  decompressor.Read(reader);
  decompressor.Read(reader);
  EXPECT_EQ(decompressor.Decompress(), (Bytes{1, 1, 1, 3, 7, 7}));
  EXPECT_EQ(decompressor.ExpandedSize(), 6u);
}

TEST(RLEDecompressorTest, CountsOfZeroOrLessReadNoRun) {
  for (const std::int32_t count : {0, -1, INT32_MIN}) {
    const Bytes section = Section(count, {0x41, 0x41});
    ByteReader reader(section);
    RLEDecompressor decompressor(std::make_unique<RLELine64Reader>());
    decompressor.Read(reader);
    EXPECT_TRUE(decompressor.Decompress().empty()) << count;
    // Only the count was consumed; the two run bytes stay unread for whoever uses the reader next.
    EXPECT_EQ(reader.Position(), 4u) << count;
  }
}

TEST(RLEDecompressorTest, CountBeyondTheDataFailsBeforeReadingARun) {
  // Two one-byte runs are present, so 3 is the smallest count that must fail.
  for (const std::int32_t count : {3, 1 << 20, INT32_MAX}) {
    const Bytes section = Section(count, {0x41, 0x41});
    ByteReader reader(section);
    RLEDecompressor decompressor(std::make_unique<RLELine64Reader>());
    EXPECT_THROW(decompressor.Read(reader), EndOfDataError) << count;
    EXPECT_TRUE(decompressor.Lines().empty()) << count;
  }
  const Bytes cutRun = Section(2, {0x05, 0x01, 0x05});  // RLE256 runs take two bytes
  ByteReader reader(cutRun);
  EXPECT_THROW(RLEDecompressor(std::make_unique<RLELine256Reader>()).Read(reader), EndOfDataError);
  const Bytes cutCount = {0x01, 0x00};
  ByteReader shortReader(cutCount);
  EXPECT_THROW(RLEDecompressor(std::make_unique<RLELine64Reader>()).Read(shortReader),
               EndOfDataError);
}

TEST(RLEDecompressorTest, DecompressIntoTakesTheStartAndNeedsEnoughRuns) {
  const Bytes section = Section(2, {0x7F, 0xC3});  // 64 of 1, then 4 of 3
  ByteReader reader(section);
  RLEDecompressor decompressor(std::make_unique<RLELine64Reader>());
  decompressor.Read(reader);

  // The size of the target decides how much is expanded: 66 bytes take all 64 ones and two of the
  // four 3s. 0xEE is no RLE64 value, so an unwritten byte would show.
  Bytes start(66, 0xEE);
  decompressor.DecompressInto(start);
  EXPECT_EQ(start, [] {
    Bytes expected(64, 1);
    expected.insert(expected.end(), 2, 3);
    return expected;
  }());

  // The runs hold 68 bytes, one too few. The target must keep its filler, so the length is checked
  // before anything is written.
  Bytes tooLong(69, 0xEE);
  EXPECT_THROW(decompressor.DecompressInto(tooLong), std::out_of_range);
  EXPECT_EQ(tooLong, Bytes(69, 0xEE));
}

TEST(RLEDecompressorTest, ExpansionLargerThanAnyPictureIsRefused) {
  // Just enough runs of 256 to pass the limit by one run.
  const auto runs = static_cast<std::size_t>(kMaxPictureBytes / 256 + 1);
  Bytes section;
  AppendInt32(section, static_cast<std::uint32_t>(runs));
  for (std::size_t i = 0; i < runs; ++i) {
    section.push_back(0x01);
    section.push_back(0xFF);
  }
  ByteReader reader(section);
  RLEDecompressor decompressor(std::make_unique<RLELine256Reader>());
  // Read accepts these runs and ExpandedSize still reports their total; the limit applies when the
  // output is about to be made.
  decompressor.Read(reader);
  EXPECT_EQ(decompressor.ExpandedSize(), runs * 256);
  EXPECT_THROW(decompressor.Decompress(), std::out_of_range);
}

}  // namespace
}  // namespace Zarn::Game::Coloring::Core::RLECompression
