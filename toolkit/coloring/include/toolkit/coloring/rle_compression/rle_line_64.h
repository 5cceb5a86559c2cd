#pragma once

#include "toolkit/coloring/rle_compression/rle_line_codec.h"

namespace Zarn::Game::Coloring::Core::RLECompression {

// One byte per run, `Value << 6 | Offset`: values 0 to 3, runs of 1 to 64.
class RLELine64Reader final : public IRLELineReader {
 public:
  RLELine Read(ByteReader& reader) const override;
  std::size_t BytesPerRun() const override { return 1; }
};

// Refuses values above 3 and offsets above 63 rather than letting them spill into other bits.
class RLELine64Writer final : public IRLELineWriter {
 public:
  int GetLineMax(std::uint8_t value) const override;
  void Write(RLELine line, ByteWriter& writer) const override;
};

}  // namespace Zarn::Game::Coloring::Core::RLECompression
