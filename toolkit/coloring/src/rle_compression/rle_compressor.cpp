/*
 * Splits bytes into runs of equal values and writes them as a run count followed by the packed
 * runs. LoadBytes must come before Compress, and the line writer given at construction decides
 * both how long a run may grow and how it is stored.
 */
#include "toolkit/coloring/rle_compression/rle_compressor.h"

#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

namespace Zarn::Game::Coloring::Core::RLECompression {

RLECompressor::RLECompressor(std::unique_ptr<IRLELineWriter> writer) : _writer(std::move(writer)) {
  if (!_writer) throw std::invalid_argument("RLECompressor needs a line writer");
}

// Replaces the runs of an earlier call; an empty span throws before they are cleared.
void RLECompressor::LoadBytes(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) throw std::out_of_range("no bytes to compress: a run needs at least one");
  _lines.clear();
  std::uint8_t current = bytes.front();
  int max = _writer->GetLineMax(current);
  int count = 0;
  for (const std::uint8_t b : bytes) {
    // A run ends at a new value or at the writer's limit, which can depend on the value and is
    // therefore asked for again. The bytes 5 5 5 0 give (5, offset 2) and (0, offset 0).
    if (count == max || b != current) {
      _lines.emplace_back(current, static_cast<std::uint8_t>(count - 1));
      max = _writer->GetLineMax(b);
      count = 1;
    } else {
      ++count;
    }
    current = b;
  }
  if (count > 0) _lines.emplace_back(current, static_cast<std::uint8_t>(count - 1));
}

void RLECompressor::Compress(ByteWriter& writer) const {
  if (_lines.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    throw std::out_of_range(std::to_string(_lines.size()) +
                            " runs do not fit a signed 32-bit run count");
  }
  const std::size_t start = writer.Size();
  try {
    writer.WriteInt32(static_cast<std::int32_t>(_lines.size()));
    for (const RLELine line : _lines) _writer->Write(line, writer);
  } catch (...) {
    // A value the format cannot store may be met halfway through, so the partial section is cut
    // off and the writer keeps only what it held before.
    writer.Truncate(start);
    throw;
  }
}

std::vector<std::uint8_t> RLECompressor::Compress() const {
  ByteWriter writer;
  Compress(writer);
  return writer.Release();
}

}  // namespace Zarn::Game::Coloring::Core::RLECompression
