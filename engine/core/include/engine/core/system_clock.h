#pragma once

// The wall clock and the tick count game code reads: DateTime now (local and UTC) and the
// millisecond tick count. They read the machine's clocks (engine/runtime/machine_clock.h), unless
// a test has faked the wall clock on the current engine: then the fake governs all three until
// it is taken back or that engine goes, and a new engine starts on the machine's clocks again.
// Main thread only while an engine exists (the fake lives in it); without one they read the
// machine.

#include <cstdint>
#include <functional>

#include "engine/runtime/date_time.h"

namespace engine {

class SystemClock {
 public:
  // Local time.
  static DateTime Now();
  // While faked: the fake's local time shifted by the machine's current UTC offset.
  static DateTime UtcNow();
  // Milliseconds since start-up as a wrapping signed 32-bit count. While faked: the count when
  // the fake was set, moved on by as many milliseconds as the fake's clock has moved since (so a
  // fake that jumps a day moves it a day).
  static std::int32_t TickCount();

  // On the current engine, `now` supplies the local time from now on; an empty function gives
  // the machine's clock back. std::logic_error without an engine.
  static void SetForTests(std::function<DateTime()> now);
};

}  // namespace engine
