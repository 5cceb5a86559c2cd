/*
 * Builds the error for a read that needs more bytes than remain, with the offset at which it
 * stopped.
 */
#include "toolkit/coloring/rle_compression/byte_reader.h"

namespace Zarn::Game::Coloring::Core::RLECompression {

// Leaves the position unchanged, so the message reports where the failed read began.
void ByteReader::ThrowEndOfData(std::size_t count, const char* what) const {
  throw EndOfDataError("end of data reading " + std::string(what) + ": " + std::to_string(count) +
                       " bytes needed at offset " + std::to_string(_position) + ", " +
                       std::to_string(Remaining()) + " left");
}

}  // namespace Zarn::Game::Coloring::Core::RLECompression
