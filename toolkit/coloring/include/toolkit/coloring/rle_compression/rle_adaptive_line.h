#pragma once

#include <cstdint>

#include "toolkit/coloring/rle_compression/rle_line_codec.h"

namespace Zarn::Game::Coloring::Core::RLECompression {

// One byte per run. Bit 7 clear: a run of zeros, offset in bits 6-0. Bit 7 set: value - 1 in the
// next `bpp` bits and the offset in the 7 - bpp bits below. Formats use bpp 2 (values up to 4)
// and bpp 4 (values up to 16); bpp must be 1 to 6 so both fields have at least one bit.
class RLEAdaptiveLineReader final : public IRLELineReader {
 public:
  explicit RLEAdaptiveLineReader(int bpp);

  RLELine Read(ByteReader& reader) const override;
  std::size_t BytesPerRun() const override { return 1; }

 private:
  int _bppOffset;
  std::uint32_t _offsetMask;
  std::uint32_t _defaultMask = 0x80;
  std::uint32_t _defaultInverseMask = ~std::uint32_t{0x80};
};

// Emits zero runs of up to 127 and other runs of up to 2^(7 - bpp) - 1 (31 for bpp 2, 7 for
// bpp 4); refuses values and offsets its fields cannot hold.
class RLEAdaptiveLineWriter final : public IRLELineWriter {
 public:
  explicit RLEAdaptiveLineWriter(int bpp);

  int GetLineMax(std::uint8_t value) const override;
  void Write(RLELine line, ByteWriter& writer) const override;

 private:
  int _bppOffset;
  int _lineMax;
  int _maxValue;
};

}  // namespace Zarn::Game::Coloring::Core::RLECompression
