#pragma once

#include "toolkit/coloring/rle_compression/rle_constants.h"
#include "toolkit/coloring/rle_compression/rle_line_codec.h"

namespace Zarn::Game::Coloring::Core::RLECompression {

// Two bytes per run, value then offset; every value and offset fits.
class RLELine256Reader final : public IRLELineReader {
 public:
  RLELine Read(ByteReader& reader) const override;
  std::size_t BytesPerRun() const override { return 2; }
};

class RLELine256Writer final : public IRLELineWriter {
 public:
  int GetLineMax(std::uint8_t) const override { return RLE256Const::lineMax; }
  void Write(RLELine line, ByteWriter& writer) const override;
};

}  // namespace Zarn::Game::Coloring::Core::RLECompression
