/*
 * Packs a run into one byte, with the value in the top two bits and the length less one in the low
 * six. That limits values to 0 to 3 and runs to 64 pixels, and Write throws for anything larger.
 */
#include "toolkit/coloring/rle_compression/rle_line_64.h"

#include <stdexcept>
#include <string>

#include "toolkit/coloring/rle_compression/rle_constants.h"

namespace Zarn::Game::Coloring::Core::RLECompression {

namespace {
constexpr int kMaxValue = 255 >> RLE64Const::offset;  // 3
}  // namespace

RLELine RLELine64Reader::Read(ByteReader& reader) const {
  const std::uint8_t packed = reader.ReadByte();
  return {static_cast<std::uint8_t>(packed >> RLE64Const::offset),
          static_cast<std::uint8_t>(packed & RLE64Const::offsetMask)};
}

// The length field has the same width for each value, so the argument is ignored.
int RLELine64Writer::GetLineMax(std::uint8_t) const { return RLE64Const::lineMax; }

void RLELine64Writer::Write(RLELine line, ByteWriter& writer) const {
  if (line.Value() > kMaxValue) {
    throw std::out_of_range("RLE64 cannot store the value " + std::to_string(line.Value()) +
                            " (0 to 3 fit)");
  }
  if (line.Offset() > RLE64Const::offsetMask) {
    throw std::out_of_range("RLE64 cannot store a run of " + std::to_string(line.Length()) +
                            " (1 to 64 fit)");
  }
  // A run of ten 2s becomes 2 << 6 | 9 = 137, and Read takes 137 apart into 2 and 9. A larger
  // value or offset would spill into other bits, hence the checks above.
  writer.WriteByte(static_cast<std::uint8_t>(line.Value() << RLE64Const::offset | line.Offset()));
}

}  // namespace Zarn::Game::Coloring::Core::RLECompression
