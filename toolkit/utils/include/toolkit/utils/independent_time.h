#pragma once

// A time stamp of both the device's running tick count and the local wall clock, and a test of
// whether a number of calendar days has passed between two stamps. Both come from the engine's
// clocks (engine::SystemClock), so a test that fakes its engine's wall clock governs them.

#include <chrono>
#include <cstdint>
#include <ratio>

namespace engine {
class Engine;
}  // namespace engine

namespace Zarn::CoreUtils::Sources::Core {

// 100-nanosecond units.
using TimeTicks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
// A local date and time.
using LocalTime = std::chrono::local_time<TimeTicks>;

// TimeTicks from the start of year 1 to the start of 1970.
inline constexpr std::int64_t kTicksFromYearOneTo1970 = 621'355'968'000'000'000;

struct IndependentTime {
  // The system tick count in milliseconds when the stamp was taken.
  std::int32_t ticks = 0;
  // The local date and time (with the helper's day offset) in TimeTicks since the start of year 1.
  std::int64_t timeTicks = 0;

  LocalTime time() const { return LocalTime(TimeTicks(timeTicks - kTicksFromYearOneTo1970)); }
  bool isEmpty() const { return ticks == 0 && timeTicks == 0; }
};

enum class ElapsedResult : int {
  Fail = 0,
  Success = 1,
};

class IndependentTimeHelper {
 public:
  // Makes the engine's shared helper.
  static void Install(engine::Engine& engine);
  // The engine's shared helper; throws when it was not installed.
  static IndependentTimeHelper& Default();

  // A stamp taken now: the engine's tick count, and its local now plus timeCheckOffset days.
  IndependentTime GetIndependentTime() const;
  // Success when either stamp is absent or at least `days` calendar days lie from b's date to
  // a's (times of day ignored); Fail otherwise, also when a is earlier than b.
  static ElapsedResult IsEllapsedDays(const IndependentTime* a, const IndependentTime* b, int days);
  // Later stamps look one more day later.
  void DebugNextDay() { ++timeCheckOffset; }
  // The span in whole milliseconds, truncated.
  static std::int64_t CalcTicks(TimeTicks span) { return span.count() / 10'000; }

  // Days added to the clock.
  std::int32_t timeCheckOffset = 0;
};

}  // namespace Zarn::CoreUtils::Sources::Core
