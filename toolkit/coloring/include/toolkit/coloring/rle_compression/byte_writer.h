#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace Zarn::Game::Coloring::Core::RLECompression {

// Appends little-endian integers to a byte buffer it owns.
class ByteWriter {
 public:
  std::size_t Size() const { return _bytes.size(); }
  std::span<const std::uint8_t> Bytes() const { return _bytes; }
  // Hands the buffer over and leaves the writer empty.
  std::vector<std::uint8_t> Release() { return std::move(_bytes); }

  void Reserve(std::size_t count) { _bytes.reserve(_bytes.size() + count); }
  // Drops everything written after the first `size` bytes (used to undo a refused section).
  void Truncate(std::size_t size) {
    if (size < _bytes.size()) _bytes.resize(size);
  }

  void WriteByte(std::uint8_t value) { _bytes.push_back(value); }

  void WriteUInt32(std::uint32_t value) {
    _bytes.push_back(static_cast<std::uint8_t>(value));
    _bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    _bytes.push_back(static_cast<std::uint8_t>(value >> 16));
    _bytes.push_back(static_cast<std::uint8_t>(value >> 24));
  }

  void WriteInt32(std::int32_t value) { WriteUInt32(static_cast<std::uint32_t>(value)); }

 private:
  std::vector<std::uint8_t> _bytes;
};

}  // namespace Zarn::Game::Coloring::Core::RLECompression
