#pragma once

#include <cstdint>

namespace engine {

// Milliseconds since the process started, as a signed 32-bit counter that wraps (about every
// 24.8 days it passes from INT32_MAX to INT32_MIN).
std::int32_t TickCount();

// The counter value for a millisecond count: its low 32 bits, read as signed.
constexpr std::int32_t WrapTickCount(std::int64_t milliseconds) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(milliseconds));
}

}  // namespace engine
