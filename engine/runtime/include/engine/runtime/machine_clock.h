#pragma once

// The machine's own clocks: its local time and UTC, and a millisecond tick count. Game code reads
// them through engine::SystemClock (engine/core), which a test engine can fake; only that facade
// and what runs before any engine exists read these.

#include <cstdint>

#include "engine/runtime/date_time.h"

namespace engine {

class MachineClock {
 public:
  // Local time and UTC of one reading of the clock, so their difference is the UTC offset.
  struct Reading {
    DateTime local;
    DateTime utc;
  };
  static Reading Read();

  // Milliseconds since the process started, as a signed 32-bit counter that wraps (about every
  // 24.8 days it passes from INT32_MAX to INT32_MIN).
  static std::int32_t TickCount();
};

// The counter value for a millisecond count: its low 32 bits, read as signed.
constexpr std::int32_t WrapTickCount(std::int64_t milliseconds) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(milliseconds));
}

}  // namespace engine
