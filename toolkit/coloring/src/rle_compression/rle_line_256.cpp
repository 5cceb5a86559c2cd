/*
 * Stores a run as two whole bytes, the value and then the length less one, so any byte value fits
 * and Write needs no range check.
 */
#include "toolkit/coloring/rle_compression/rle_line_256.h"

namespace Zarn::Game::Coloring::Core::RLECompression {

RLELine RLELine256Reader::Read(ByteReader& reader) const {
  // Asks for both bytes at once, so a run cut in half fails before its value is consumed.
  reader.Require(2, "an RLE256 run");
  const std::uint8_t value = reader.ReadByte();
  return {value, reader.ReadByte()};
}

void RLELine256Writer::Write(RLELine line, ByteWriter& writer) const {
  writer.WriteByte(line.Value());
  writer.WriteByte(line.Offset());
}

}  // namespace Zarn::Game::Coloring::Core::RLECompression
