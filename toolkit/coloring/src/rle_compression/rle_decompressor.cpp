/*
 * Collects runs from a reader and expands them into pixel bytes. Read adds to a running total of
 * the expanded size, which callers can compare with the picture size before they allocate, and
 * which the expansion relies on so as not to run past the last run.
 */
#include "toolkit/coloring/rle_compression/rle_decompressor.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

#include "toolkit/coloring/rle_compression/rle_constants.h"

namespace Zarn::Game::Coloring::Core::RLECompression {

RLEDecompressor::RLEDecompressor(std::unique_ptr<IRLELineReader> reader)
    : _reader(std::move(reader)) {
  if (!_reader) throw std::invalid_argument("RLEDecompressor needs a line reader");
}

// Appends, so several run sections can be read one after another into one sequence. A count of
// zero or less adds nothing.
void RLEDecompressor::Read(ByteReader& reader) {
  const std::int32_t count = reader.ReadInt32();
  if (count <= 0) return;
  const auto runs = static_cast<std::size_t>(count);
  // Checking the whole section first keeps a false count from reserving memory for runs that are
  // not there.
  reader.Require(runs * _reader->BytesPerRun(), "the runs of a run section");
  _lines.reserve(_lines.size() + runs);
  for (std::size_t i = 0; i < runs; ++i) {
    const RLELine line = _reader->Read(reader);
    _lines.push_back(line);
    _expandedSize += static_cast<std::uint64_t>(line.Length());
  }
}

std::vector<std::uint8_t> RLEDecompressor::Decompress() const {
  // A two-byte run can stand for 256 pixels, so small data can ask for a very large buffer; the
  // limit is tested before the allocation.
  if (_expandedSize > static_cast<std::uint64_t>(kMaxPictureBytes)) {
    throw std::out_of_range("runs expand to " + std::to_string(_expandedSize) +
                            " bytes, more than the " + std::to_string(kMaxPictureBytes) +
                            " a picture may have");
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(_expandedSize));
  DecompressInto(bytes);
  return bytes;
}

void RLEDecompressor::DecompressInto(std::span<std::uint8_t> bytes) const {
  // This also guards the loops below: they stop on the bytes left, not at the end of _lines, so
  // the runs must cover the whole output.
  if (_expandedSize < bytes.size()) {
    throw std::out_of_range("runs expand to " + std::to_string(_expandedSize) + " bytes, " +
                            std::to_string(bytes.size()) + " are needed");
  }
  std::uint8_t* out = bytes.data();
  std::size_t left = bytes.size();
  auto line = _lines.begin();
  // Runs are short (a few pixels in line art), and memset's start-up costs more than the fill.
  // While a whole chunked run fits, fill in 16-byte chunks: the bytes a chunk writes past its run
  // lie inside the output and the next runs overwrite them.
  constexpr std::size_t kChunk = 16;
  // A run has at most 256 bytes, so with 272 left even the last chunk ends inside the output. A
  // run of 5 writes 16 bytes and advances by 5; the next run starts over the 11 extra ones.
  constexpr std::size_t kLongestChunkedRun = 256 + kChunk;
  for (; left >= kLongestChunkedRun; ++line) {
    // The multiplication repeats the value in all eight bytes, 3 becoming 0x0303030303030303, so
    // byte order does not matter.
    const std::uint64_t pattern = std::uint64_t{0x0101010101010101} * line->Value();
    const auto length = static_cast<std::size_t>(line->Length());
    for (std::size_t i = 0; i < length; i += kChunk) {
      std::memcpy(out + i, &pattern, sizeof pattern);
      std::memcpy(out + i + sizeof pattern, &pattern, sizeof pattern);
    }
    out += length;
    left -= length;
  }
  for (; left > 0; ++line) {
    const std::size_t length =
        std::min<std::size_t>(static_cast<std::size_t>(line->Length()), left);
    std::memset(out, line->Value(), length);
    out += length;
    left -= length;
  }
}

}  // namespace Zarn::Game::Coloring::Core::RLECompression
