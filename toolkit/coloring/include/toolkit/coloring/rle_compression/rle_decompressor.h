#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "toolkit/coloring/rle_compression/byte_reader.h"
#include "toolkit/coloring/rle_compression/rle_line.h"
#include "toolkit/coloring/rle_compression/rle_line_codec.h"

namespace Zarn::Game::Coloring::Core::RLECompression {

// Reads run sections and expands their runs back into bytes.
class RLEDecompressor {
 public:
  explicit RLEDecompressor(std::unique_ptr<IRLELineReader> reader);

  // Reads a signed 32-bit run count and that many runs, appending them to the runs already read.
  // A count of zero or less reads no run. A count larger than the data left throws
  // EndOfDataError before anything is reserved or appended.
  void Read(ByteReader& reader);

  // How many bytes all runs expand to.
  std::uint64_t ExpandedSize() const { return _expandedSize; }

  // The expansion of every run, in order. Throws std::out_of_range when it would be larger than
  // kMaxPictureBytes.
  std::vector<std::uint8_t> Decompress() const;
  // Fills `bytes` with the start of the expansion; what lies beyond its size is not expanded.
  // Throws std::out_of_range, before writing, when the runs expand to fewer bytes.
  void DecompressInto(std::span<std::uint8_t> bytes) const;

  std::span<const RLELine> Lines() const { return _lines; }

 private:
  std::unique_ptr<IRLELineReader> _reader;
  std::vector<RLELine> _lines;
  std::uint64_t _expandedSize = 0;
};

}  // namespace Zarn::Game::Coloring::Core::RLECompression
