#pragma once

#include <cstdint>
#include <string_view>

#include "engine/runtime/date_time.h"
#include "engine/runtime/time_span.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Zarn::Core {

// What a stored date-time means: a wall-clock reading of no particular zone, a UTC instant or a
// local time of the device.
enum class DateTimeKind : std::int32_t { Unspecified = 0, Utc = 1, Local = 2 };

// A date-time kept as one serialisable 64-bit number: bits 0 to 61 hold the ticks, bits 62 and 63
// the kind. A local time is stored as its UTC instant and read back in the device's zone, so a
// value written in one zone reads as the same instant in another. 0 means empty.
class DateTimeProxy {
 public:
  static constexpr std::string_view kTypeName = "Zarn.Core.DateTimeProxy";
  static void Describe(engine::TypeBuilder<DateTimeProxy>& b);

  DateTimeProxy() = default;
  explicit DateTimeProxy(engine::DateTime dateTime, DateTimeKind kind = DateTimeKind::Unspecified);

  engine::DateTime value() const;
  DateTimeKind kind() const;
  void value(engine::DateTime dateTime, DateTimeKind kind = DateTimeKind::Unspecified);

  bool isEmpty() const { return _value == 0; }

  std::int64_t _value = 0;
};

// A time span kept as its length in ticks. 0 means empty.
class TimeSpanProxy {
 public:
  static constexpr std::string_view kTypeName = "Zarn.Core.TimeSpanProxy";
  static void Describe(engine::TypeBuilder<TimeSpanProxy>& b);

  TimeSpanProxy() = default;
  explicit TimeSpanProxy(engine::TimeSpan timeSpan) : _value(timeSpan.Ticks()) {}

  engine::TimeSpan value() const { return engine::TimeSpan(_value); }
  void value(engine::TimeSpan timeSpan) { _value = timeSpan.Ticks(); }

  bool isEmpty() const { return _value == 0; }

  std::int64_t _value = 0;
};

}  // namespace Zarn::Core
