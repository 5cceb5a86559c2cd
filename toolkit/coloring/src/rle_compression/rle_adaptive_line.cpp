/*
 * Packs a run into one byte whose top bit tells two layouts apart. With the bit clear, the other
 * seven bits hold the length of a run of zeros; with it set, they are split between a value and a
 * shorter length. The number of bits per value moves that split, so the reader and writer of one
 * picture must be built with the same number.
 */
#include "toolkit/coloring/rle_compression/rle_adaptive_line.h"

#include <stdexcept>
#include <string>

#include "toolkit/coloring/rle_compression/rle_constants.h"

namespace Zarn::Game::Coloring::Core::RLECompression {

namespace {

// Returns how many of the seven low bits are left for the length: 3 for 4 bits per value, 5 for 2.
// At least one is left, because 7 bits per value is refused.
int CheckedBppOffset(int bpp) {
  if (bpp < 1 || bpp >= RLEAdaptiveConst::maxBpp) {
    throw std::out_of_range("adaptive runs need 1 to 6 bits per value, not " + std::to_string(bpp));
  }
  return RLEAdaptiveConst::maxBpp - bpp;
}

}  // namespace

RLEAdaptiveLineReader::RLEAdaptiveLineReader(int bpp)
    : _bppOffset(CheckedBppOffset(bpp)), _offsetMask(255u >> (bpp + RLEAdaptiveConst::value0Bpp)) {}

// Undoes Write: with 4 bits, 0xA2 gives the value (0x22 >> 3) + 1 = 5 and the offset 2, a run of
// 3.
RLELine RLEAdaptiveLineReader::Read(ByteReader& reader) const {
  const std::uint32_t packed = reader.ReadByte();
  if ((packed & _defaultMask) == 0) return {0, static_cast<std::uint8_t>(packed)};
  return {static_cast<std::uint8_t>(((packed & _defaultInverseMask) >> _bppOffset) + 1),
          static_cast<std::uint8_t>(packed & _offsetMask)};
}

// Members are initialised in declaration order, so _bppOffset must stay declared before _lineMax,
// which is computed from it.
RLEAdaptiveLineWriter::RLEAdaptiveLineWriter(int bpp)
    : _bppOffset(CheckedBppOffset(bpp)), _lineMax((1 << _bppOffset) - 1), _maxValue(1 << bpp) {}

int RLEAdaptiveLineWriter::GetLineMax(std::uint8_t value) const {
  return value == 0 ? RLEAdaptiveConst::value0LineMax : _lineMax;
}

void RLEAdaptiveLineWriter::Write(RLELine line, ByteWriter& writer) const {
  if (line.Value() == 0) {
    if (line.Offset() > RLEAdaptiveConst::value0LineMax) {
      throw std::out_of_range("adaptive runs of zeros hold 1 to 128, not " +
                              std::to_string(line.Length()));
    }
    writer.WriteByte(line.Offset());
    return;
  }
  if (line.Value() > _maxValue) {
    throw std::out_of_range("adaptive runs with " + std::to_string(7 - _bppOffset) +
                            " bits per value cannot store the value " +
                            std::to_string(line.Value()) + " (0 to " + std::to_string(_maxValue) +
                            " fit)");
  }
  if (line.Offset() > _lineMax) {
    throw std::out_of_range("adaptive runs of " + std::to_string(line.Value()) + " hold 1 to " +
                            std::to_string(_lineMax + 1) + ", not " +
                            std::to_string(line.Length()));
  }
  // Zero has its own layout, so the value is stored less one and 4 bits reach 16 instead of 15. A
  // run of three 5s becomes 0x80 + (4 << 3) + 2 = 0xA2.
  writer.WriteByte(
      static_cast<std::uint8_t>(0x80 + ((line.Value() - 1) << _bppOffset) + line.Offset()));
}

}  // namespace Zarn::Game::Coloring::Core::RLECompression
