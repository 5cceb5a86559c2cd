#include "framework/services/core/date_time_proxy.h"

#include <ctime>

namespace Zarn::Core {
namespace {

constexpr std::uint64_t kTicksMask = (std::uint64_t{1} << 62) - 1;
constexpr int kKindShift = 62;
constexpr std::int64_t kTicksPerSecond = engine::TimeSpan::kTicksPerSecond;

// Floor division, so instants before 1970 split into whole seconds and a positive remainder.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// The device's zone rules through the C library, valid for the date in question (summer time
// included), not just for today.
std::int64_t LocalToUtcTicks(engine::DateTime local) {
  std::tm fields{};
  fields.tm_year = local.Year() - 1900;
  fields.tm_mon = local.Month() - 1;
  fields.tm_mday = local.Day();
  fields.tm_hour = local.Hour();
  fields.tm_min = local.Minute();
  fields.tm_sec = local.Second();
  fields.tm_isdst = -1;
  const std::time_t seconds = std::mktime(&fields);
  const std::int64_t subSecond = local.Ticks() % kTicksPerSecond;
  return engine::DateTime::kUnixEpochTicks + static_cast<std::int64_t>(seconds) * kTicksPerSecond +
         subSecond;
}

engine::DateTime UtcTicksToLocal(std::int64_t utcTicks) {
  const std::int64_t sinceEpoch = utcTicks - engine::DateTime::kUnixEpochTicks;
  const auto seconds = static_cast<std::time_t>(FloorDiv(sinceEpoch, kTicksPerSecond));
  const std::int64_t subSecond = sinceEpoch - static_cast<std::int64_t>(seconds) * kTicksPerSecond;
  std::tm fields{};
  localtime_r(&seconds, &fields);
  const engine::DateTime wholeSeconds(fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday,
                                      fields.tm_hour, fields.tm_min, fields.tm_sec);
  return engine::DateTime(wholeSeconds.Ticks() + subSecond);
}

}  // namespace

DateTimeProxy::DateTimeProxy(engine::DateTime dateTime, DateTimeKind kind) {
  value(dateTime, kind);
}

void DateTimeProxy::value(engine::DateTime dateTime, DateTimeKind kind) {
  const std::int64_t ticks =
      kind == DateTimeKind::Local ? LocalToUtcTicks(dateTime) : dateTime.Ticks();
  const std::uint64_t bits = (static_cast<std::uint64_t>(ticks) & kTicksMask) |
                             (static_cast<std::uint64_t>(kind) << kKindShift);
  _value = static_cast<std::int64_t>(bits);
}

DateTimeKind DateTimeProxy::kind() const {
  const auto bits = static_cast<std::uint64_t>(_value) >> kKindShift;
  // Both bits set marks a local time written in an ambiguous summer-time hour: still local.
  return bits >= 2 ? DateTimeKind::Local : static_cast<DateTimeKind>(bits);
}

engine::DateTime DateTimeProxy::value() const {
  const auto ticks = static_cast<std::int64_t>(static_cast<std::uint64_t>(_value) & kTicksMask);
  return kind() == DateTimeKind::Local ? UtcTicksToLocal(ticks) : engine::DateTime(ticks);
}

}  // namespace Zarn::Core
