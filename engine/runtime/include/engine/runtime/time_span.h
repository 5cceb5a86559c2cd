/*
 * Holds a signed length of time as one 64-bit tick count, on which construction, arithmetic and
 * comparison all work. Whole components come from integer division and remainder, while the totals
 * divide as floating point and keep the fraction. The factories taking a double share one
 * conversion helper that is given the ticks per unit.
 */
#pragma once

#include <compare>
#include <cstdint>

namespace engine {

// A signed duration in 100-nanosecond ticks.
class TimeSpan {
 public:
  static constexpr std::int64_t kTicksPerMillisecond = 10'000;
  static constexpr std::int64_t kTicksPerSecond = 1000 * kTicksPerMillisecond;
  static constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
  static constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;
  static constexpr std::int64_t kTicksPerDay = 24 * kTicksPerHour;

  constexpr TimeSpan() = default;
  constexpr explicit TimeSpan(std::int64_t ticks) : _ticks(ticks) {}
  // Components are summed without range checks, so (0, 90, 0) is one and a half hours. The 64-bit
  // constants widen each product before it can overflow an int.
  constexpr TimeSpan(int hours, int minutes, int seconds)
      : _ticks(hours * kTicksPerHour + minutes * kTicksPerMinute + seconds * kTicksPerSecond) {}

  static constexpr TimeSpan Zero() { return TimeSpan(); }
  // Rounded to the nearest tick.
  static TimeSpan FromDays(double days) { return FromUnits(days, kTicksPerDay); }
  static TimeSpan FromHours(double hours) { return FromUnits(hours, kTicksPerHour); }
  static TimeSpan FromMinutes(double minutes) { return FromUnits(minutes, kTicksPerMinute); }
  static TimeSpan FromSeconds(double seconds) { return FromUnits(seconds, kTicksPerSecond); }
  static TimeSpan FromMilliseconds(double ms) { return FromUnits(ms, kTicksPerMillisecond); }

  constexpr std::int64_t Ticks() const { return _ticks; }

  // Components, truncated towards zero; they carry the sign of the span.
  constexpr int Days() const { return static_cast<int>(_ticks / kTicksPerDay); }
  // The remainder drops whole days. For minus 90 minutes, Hours() is -1 and Minutes() is -30, so
  // adding the components gives back the span.
  constexpr int Hours() const { return static_cast<int>(_ticks / kTicksPerHour % 24); }
  constexpr int Minutes() const { return static_cast<int>(_ticks / kTicksPerMinute % 60); }
  constexpr int Seconds() const { return static_cast<int>(_ticks / kTicksPerSecond % 60); }
  constexpr int Milliseconds() const {
    return static_cast<int>(_ticks / kTicksPerMillisecond % 1000);
  }

  // Unlike the components, these express the whole span in one unit: 90 minutes gives TotalHours()
  // 1.5 but Hours() 1.
  constexpr double TotalDays() const { return Total(kTicksPerDay); }
  constexpr double TotalHours() const { return Total(kTicksPerHour); }
  constexpr double TotalMinutes() const { return Total(kTicksPerMinute); }
  constexpr double TotalSeconds() const { return Total(kTicksPerSecond); }
  constexpr double TotalMilliseconds() const { return Total(kTicksPerMillisecond); }

  constexpr TimeSpan operator-() const { return TimeSpan(-_ticks); }
  constexpr TimeSpan& operator+=(TimeSpan other) {
    _ticks += other._ticks;
    return *this;
  }
  constexpr TimeSpan& operator-=(TimeSpan other) {
    _ticks -= other._ticks;
    return *this;
  }
  // The left operand is a by-value copy, so the caller's span is not changed.
  friend constexpr TimeSpan operator+(TimeSpan a, TimeSpan b) { return a += b; }
  friend constexpr TimeSpan operator-(TimeSpan a, TimeSpan b) { return a -= b; }
  friend constexpr bool operator==(TimeSpan, TimeSpan) = default;
  friend constexpr auto operator<=>(TimeSpan, TimeSpan) = default;

 private:
  static TimeSpan FromUnits(double value, std::int64_t ticksPerUnit);
  // Both sides become doubles before dividing, which keeps the fraction. Counts above 2^53 ticks,
  // about 28 years, may be rounded.
  constexpr double Total(std::int64_t ticksPerUnit) const {
    return static_cast<double>(_ticks) / static_cast<double>(ticksPerUnit);
  }

  std::int64_t _ticks = 0;
};

}  // namespace engine
