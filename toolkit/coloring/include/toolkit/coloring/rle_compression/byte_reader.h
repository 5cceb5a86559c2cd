#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

namespace Zarn::Game::Coloring::Core::RLECompression {

// The data ended before a field, a colour or a run was complete.
class EndOfDataError : public std::runtime_error {
 public:
  explicit EndOfDataError(const std::string& message) : std::runtime_error(message) {}
};

// Reads little-endian integers from a byte span it does not own. Every read checks what is left
// first, so a short input fails with EndOfDataError and never reads past its end.
class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : _bytes(bytes) {}

  std::size_t Position() const { return _position; }
  std::size_t Remaining() const { return _bytes.size() - _position; }

  std::uint8_t ReadByte() {
    Require(1, "a byte");
    return _bytes[_position++];
  }

  std::uint32_t ReadUInt32() {
    Require(4, "a 32-bit integer");
    const std::uint8_t* p = _bytes.data() + _position;
    _position += 4;
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
  }

  std::int32_t ReadInt32() { return static_cast<std::int32_t>(ReadUInt32()); }

  // Fails unless `count` more bytes are left; lets a caller check a whole counted section before
  // it reserves room for it.
  void Require(std::size_t count, const char* what) const {
    if (count > Remaining()) ThrowEndOfData(count, what);
  }

 private:
  [[noreturn]] void ThrowEndOfData(std::size_t count, const char* what) const;

  std::span<const std::uint8_t> _bytes;
  std::size_t _position = 0;
};

}  // namespace Zarn::Game::Coloring::Core::RLECompression
