#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/runtime/time_span.h"

namespace engine {

// A calendar date and time of day (proleptic Gregorian, years 1 to 9999) held as 100-nanosecond
// ticks since 0001-01-01 00:00. It does not record a time zone. The time now comes from
// engine::SystemClock (engine/core): Now() is local, UtcNow() is UTC.
class DateTime {
 public:
  static constexpr std::int64_t kMaxTicks =
      3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
  // 1970-01-01 00:00, the Unix epoch.
  static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

  constexpr DateTime() = default;
  // Throws std::out_of_range outside 0..kMaxTicks.
  explicit DateTime(std::int64_t ticks);
  // Throws std::out_of_range for an invalid date or time.
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
           int millisecond = 0);

  constexpr std::int64_t Ticks() const { return _ticks; }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const { return static_cast<int>(TimeOfDay().Ticks() / TimeSpan::kTicksPerHour); }
  int Minute() const { return TimeOfDay().Minutes(); }
  int Second() const { return TimeOfDay().Seconds(); }
  int Millisecond() const { return TimeOfDay().Milliseconds(); }
  // Midnight at the start of the same day.
  DateTime Date() const { return DateTime(_ticks - _ticks % TimeSpan::kTicksPerDay); }
  TimeSpan TimeOfDay() const { return TimeSpan(_ticks % TimeSpan::kTicksPerDay); }

  DateTime AddDays(double days) const { return *this + TimeSpan::FromDays(days); }
  DateTime AddSeconds(double seconds) const { return *this + TimeSpan::FromSeconds(seconds); }

  // Custom format, invariant culture. Specifiers: yyyy, yy, y, MM, M, dd, d, HH, H, hh, h, mm, m,
  // ss, s, f to fffffff; other characters are copied, as is text in '...' or "..." and a
  // character after '\'. Unsupported specifiers (names of days and months, AM/PM, zones) throw
  // std::invalid_argument.
  std::string ToString(std::string_view format) const;
  // Reads text written exactly in `format` (the same specifiers; y, M, d, H, h, m, s take one or
  // two digits); nullopt when it does not match or names an invalid date.
  static std::optional<DateTime> TryParseExact(std::string_view text, std::string_view format);

  friend DateTime operator+(DateTime time, TimeSpan span) {
    return DateTime(time._ticks + span.Ticks());
  }
  friend DateTime operator-(DateTime time, TimeSpan span) {
    return DateTime(time._ticks - span.Ticks());
  }
  friend TimeSpan operator-(DateTime a, DateTime b) { return TimeSpan(a._ticks - b._ticks); }
  friend constexpr bool operator==(DateTime, DateTime) = default;
  friend constexpr auto operator<=>(DateTime, DateTime) = default;

 private:
  struct Civil {
    int year;
    int month;
    int day;
  };
  Civil CivilDate() const;

  std::int64_t _ticks = 0;
};

}  // namespace engine
