/*
 * Supplies local and UTC time, either from the real clock or from a replacement function that
 * returns local time. Each request first copies the replacement under a mutex, then calls the copy
 * with the lock released. UTC for a replaced clock is worked out from the machine's own UTC
 * offset.
 */
#include "engine/runtime/system_clock.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <mutex>
#include <utility>

namespace engine {
namespace {

struct ClockOverride {
  std::mutex mutex;
  std::function<DateTime()> now;
};

ClockOverride& Override() {
  // Built on first call, so it is ready even for code that runs during static initialisation.
  static ClockOverride instance;
  return instance;
}

std::function<DateTime()> CurrentOverride() {
  ClockOverride& o = Override();
  std::lock_guard lock(o.mutex);
  // The copy is made before the lock is released, so the caller can run it while another thread
  // replaces the original, and the function may itself call SetForTests without deadlock.
  return o.now;
}

struct RealTimes {
  DateTime local;
  DateTime utc;
};

// Local and UTC for one reading of the system clock, so their difference is the UTC offset.
RealTimes ReadRealClock() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const auto since_epoch =
      duration_cast<duration<std::int64_t, std::ratio<1, 10'000'000>>>(now.time_since_epoch());
  const DateTime utc(DateTime::kUnixEpochTicks + since_epoch.count());

  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm local_fields{};
  localtime_r(&seconds, &local_fields);
  const std::int64_t utc_whole_seconds =
      DateTime::kUnixEpochTicks + static_cast<std::int64_t>(seconds) * TimeSpan::kTicksPerSecond;
  const TimeSpan sub_second(utc.Ticks() - utc_whole_seconds);
  const DateTime local = DateTime(local_fields.tm_year + 1900, local_fields.tm_mon + 1,
                                  local_fields.tm_mday, local_fields.tm_hour, local_fields.tm_min,
                                  std::min(local_fields.tm_sec, 59)) +  // no leap second
                         sub_second;
  return RealTimes{local, utc};
}

}  // namespace

DateTime SystemClock::Now() {
  if (auto fake = CurrentOverride()) {
    return fake();
  }
  return ReadRealClock().local;
}

DateTime SystemClock::UtcNow() {
  const RealTimes real = ReadRealClock();
  if (auto fake = CurrentOverride()) {
    // Removes the offset in force at the real moment: at UTC+2, a replaced local time of 14:00
    // gives 12:00 UTC.
    return fake() - (real.local - real.utc);
  }
  return real.utc;
}

void SystemClock::SetForTests(std::function<DateTime()> now) {
  ClockOverride& o = Override();
  std::lock_guard lock(o.mutex);
  // An empty function brings the real clock back, because the copy then tests false.
  o.now = std::move(now);
}

}  // namespace engine
