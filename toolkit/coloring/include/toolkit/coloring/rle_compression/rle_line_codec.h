#pragma once

#include <cstddef>
#include <cstdint>

#include "toolkit/coloring/rle_compression/byte_reader.h"
#include "toolkit/coloring/rle_compression/byte_writer.h"
#include "toolkit/coloring/rle_compression/rle_line.h"

namespace Zarn::Game::Coloring::Core::RLECompression {

// Turns the bytes of one run into an RLELine.
class IRLELineReader {
 public:
  virtual ~IRLELineReader() = default;

  // Consumes one run; EndOfDataError when the run is cut off.
  virtual RLELine Read(ByteReader& reader) const = 0;
  // Bytes every run takes, so that a run count can be checked against the data left.
  virtual std::size_t BytesPerRun() const = 0;
};

// Turns one run into bytes.
class IRLELineWriter {
 public:
  virtual ~IRLELineWriter() = default;

  // The longest run (in bytes, 1 to 256) the writer emits for `value`.
  virtual int GetLineMax(std::uint8_t value) const = 0;
  // Appends the run. A value or offset that the encoding cannot hold throws std::out_of_range
  // and writes nothing.
  virtual void Write(RLELine line, ByteWriter& writer) const = 0;
};

}  // namespace Zarn::Game::Coloring::Core::RLECompression
