#pragma once

#include <cstdint>

namespace Zarn::Game::Coloring::Core::RLECompression {

// One run: `Value` repeated Offset + 1 times, so a run covers 1 to 256 bytes.
class RLELine {
 public:
  constexpr RLELine(std::uint8_t value, std::uint8_t offset) : _value(value), _offset(offset) {}

  constexpr std::uint8_t Value() const { return _value; }
  constexpr std::uint8_t Offset() const { return _offset; }
  constexpr int Length() const { return _offset + 1; }

  friend constexpr bool operator==(RLELine, RLELine) = default;

 private:
  std::uint8_t _value;
  std::uint8_t _offset;
};

}  // namespace Zarn::Game::Coloring::Core::RLECompression
