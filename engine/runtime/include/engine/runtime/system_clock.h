#pragma once

#include <functional>

#include "engine/runtime/date_time.h"

namespace engine {

// The wall clock behind DateTime::Now and UtcNow. Tests replace it to fake midnight and new days.
class SystemClock {
 public:
  // Local time.
  static DateTime Now();
  // While faked: the fake's local time shifted by the machine's current UTC offset.
  static DateTime UtcNow();

  // `now` supplies the local time from now on; an empty function restores the real clock.
  static void SetForTests(std::function<DateTime()> now);
  static void ResetForTests() { SetForTests(nullptr); }
};

}  // namespace engine
