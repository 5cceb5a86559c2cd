#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "toolkit/coloring/rle_compression/byte_writer.h"
#include "toolkit/coloring/rle_compression/rle_line.h"
#include "toolkit/coloring/rle_compression/rle_line_codec.h"

namespace Zarn::Game::Coloring::Core::RLECompression {

// Cuts a byte sequence into runs and writes them as a run section: a signed 32-bit run count,
// then every run through the line writer.
class RLECompressor {
 public:
  explicit RLECompressor(std::unique_ptr<IRLELineWriter> writer);

  // Replaces the runs by those of `bytes`. A run ends where the byte changes or where it reaches
  // the writer's longest run for its value; runs of equal value may follow each other. An empty
  // sequence throws std::out_of_range and leaves the runs as they were.
  void LoadBytes(std::span<const std::uint8_t> bytes);

  // Appends the run section. A run the encoding cannot hold throws std::out_of_range, and then
  // nothing of the section stays in `writer`.
  void Compress(ByteWriter& writer) const;
  // The run section alone.
  std::vector<std::uint8_t> Compress() const;

  std::span<const RLELine> Lines() const { return _lines; }

 private:
  std::unique_ptr<IRLELineWriter> _writer;
  std::vector<RLELine> _lines;
};

}  // namespace Zarn::Game::Coloring::Core::RLECompression
