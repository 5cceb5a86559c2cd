/*
 * Reads the wall clock once and derives both UTC and local time from that one moment, so the two
 * cannot straddle a tick. A separate steady clock supplies the milliseconds since load, wrapped to
 * 32 bits.
 */
#include "engine/runtime/machine_clock.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace engine {
namespace {

// Taken at load time, so the count starts near zero at start-up rather than at first use.
const std::chrono::steady_clock::time_point kProcessStart = std::chrono::steady_clock::now();

}  // namespace

MachineClock::Reading MachineClock::Read() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const auto sinceEpoch =
      duration_cast<duration<std::int64_t, std::ratio<1, 10'000'000>>>(now.time_since_epoch());
  const DateTime utc(DateTime::kUnixEpochTicks + sinceEpoch.count());

  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm localFields{};
  localtime_r(&seconds, &localFields);
  // localtime_r yields whole seconds only, so the fraction is taken from UTC and added back to the
  // local time. At 12.345 s past the minute, subSecond is 3,450,000 ticks of 100 ns.
  const std::int64_t utcWholeSeconds =
      DateTime::kUnixEpochTicks + static_cast<std::int64_t>(seconds) * TimeSpan::kTicksPerSecond;
  const TimeSpan subSecond(utc.Ticks() - utcWholeSeconds);
  const DateTime local = DateTime(localFields.tm_year + 1900, localFields.tm_mon + 1,
                                  localFields.tm_mday, localFields.tm_hour, localFields.tm_min,
                                  std::min(localFields.tm_sec, 59)) +  // no leap second
                         subSecond;
  return Reading{local, utc};
}

std::int32_t MachineClock::TickCount() {
  const auto elapsed = std::chrono::steady_clock::now() - kProcessStart;
  return WrapTickCount(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

}  // namespace engine
