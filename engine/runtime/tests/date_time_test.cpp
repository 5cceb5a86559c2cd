/*
 * Pins down the calendar conversion in both directions, the rejection of impossible dates,
 * arithmetic, custom format strings and exact parsing. Further tests cover time span components
 * and totals, one reading of the machine clock, and the wrap of the millisecond counter. Most
 * expectations are fixed values; only the clock tests depend on the machine, and they check bounds
 * rather than exact times.
 */
#include "engine/runtime/date_time.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>

#include "engine/runtime/machine_clock.h"
#include "engine/runtime/time_span.h"

namespace engine {
namespace {

struct CivilCase {
  int year, month, day, hour, minute, second, millisecond;
  std::int64_t ticks;
};

TEST(DateTimeTest, TicksCountHundredsOfNanosecondsSinceYearOne) {
  // The .999 row shows the scale: at 10,000 ticks per millisecond its count ends in 9,990,000.
  const CivilCase cases[] = {
      {1, 1, 1, 0, 0, 0, 0, 0},
      {1601, 1, 1, 0, 0, 0, 0, 504911232000000000},
      {1900, 3, 1, 0, 0, 0, 0, 599317056000000000},  // 1900 is not a leap year
      {1970, 1, 1, 0, 0, 0, 0, DateTime::kUnixEpochTicks},
      {2000, 2, 29, 23, 59, 59, 999, 630874655999990000},
      {2024, 3, 5, 14, 7, 9, 0, 638452444290000000},
      {9999, 12, 31, 23, 59, 59, 0, 3155378975990000000},
  };
  for (const CivilCase& c : cases) {
    const DateTime time(c.year, c.month, c.day, c.hour, c.minute, c.second, c.millisecond);
    EXPECT_EQ(time.Ticks(), c.ticks) << c.year << "-" << c.month << "-" << c.day;
    // Built from the expected ticks rather than from time.Ticks(), so an error in one direction
    // cannot cancel the same error in the other.
    const DateTime back(c.ticks);
    EXPECT_EQ(back.Year(), c.year);
    EXPECT_EQ(back.Month(), c.month);
    EXPECT_EQ(back.Day(), c.day);
    EXPECT_EQ(back.Hour(), c.hour);
    EXPECT_EQ(back.Minute(), c.minute);
    EXPECT_EQ(back.Second(), c.second);
    EXPECT_EQ(back.Millisecond(), c.millisecond);
  }
}

TEST(DateTimeTest, InvalidDatesAndTicksAreRejected) {
  EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
  EXPECT_THROW(DateTime(2024, 13, 1), std::out_of_range);
  EXPECT_THROW(DateTime(2024, 4, 31), std::out_of_range);
  EXPECT_THROW(DateTime(2024, 1, 1, 24, 0, 0), std::out_of_range);
  EXPECT_THROW(DateTime(0, 1, 1), std::out_of_range);
  EXPECT_THROW(DateTime(std::int64_t{-1}), std::out_of_range);
  // kMaxTicks itself is valid; the first rejected count is one above it.
  EXPECT_THROW(DateTime(DateTime::kMaxTicks + 1), std::out_of_range);
  EXPECT_NO_THROW(static_cast<void>(DateTime(DateTime::kMaxTicks)));
}

TEST(DateTimeTest, ArithmeticDateAndComparisons) {
  const DateTime evening(2024, 2, 28, 23, 30, 0);
  EXPECT_EQ(evening.Date(), DateTime(2024, 2, 28));
  EXPECT_EQ(evening.TimeOfDay(), TimeSpan(23, 30, 0));
  EXPECT_EQ(evening.AddDays(1).Date(), DateTime(2024, 2, 29));  // leap day
  // 23:30 plus 30 minutes is exactly midnight, so the sum must equal a date built without a time.
  EXPECT_EQ(evening + TimeSpan::FromMinutes(30), DateTime(2024, 2, 29));
  EXPECT_EQ(evening.AddSeconds(-30 * 60), DateTime(2024, 2, 28, 23, 0, 0));
  // 29 days, because February 2024 has a leap day.
  EXPECT_EQ(DateTime(2024, 3, 1) - DateTime(2024, 2, 1), TimeSpan::FromDays(29));
  // One millisecond is 10,000 ticks, so a fractional second must not be rounded away.
  EXPECT_LT(evening, evening.AddSeconds(0.001));
  EXPECT_GT(DateTime(2025, 1, 1), evening);
}

struct FormatCase {
  const char* format;
  const char* expected;
};

TEST(DateTimeTest, CustomFormats) {
  const DateTime time(2024, 3, 5, 14, 7, 9, 45);
  // 45 ms is 0.045 s, so three fraction digits print 045, seven print 0450000 and a single one
  // prints 0. Quotes and the backslash make the text they cover literal, while T, _ and - stand
  // for themselves.
  const FormatCase cases[] = {
      {"yyyy-MM-dd_HH-mm-ss", "2024-03-05_14-07-09"},
      {"dd.MM.yyyy", "05.03.2024"},
      {"yyyy.MM.dd.HH-mm-ss", "2024.03.05.14-07-09"},
      {"HH:mm:ss.fff", "14:07:09.045"},
      {"fffffff", "0450000"},
      {"f", "0"},
      {"d/M/yy H:m:s", "5/3/24 14:7:9"},
      {"h hh", "2 02"},
      {"'day' d \"of\" M \\y", "day 5 of 3 y"},
      {"T_-", "T_-"},
  };
  for (const FormatCase& c : cases) {
    EXPECT_EQ(time.ToString(c.format), c.expected) << c.format;
  }
  // The 12-hour clock shows midnight as 12, not 0.
  EXPECT_EQ(DateTime(2024, 1, 1, 0, 0, 0).ToString("h"), "12");
  // Month and day names, AM/PM marks, zone offsets and an unclosed quote must throw rather than
  // print something close.
  for (const char* unsupported : {"MMM", "dddd", "tt", "zz", "'open"}) {
    EXPECT_THROW(time.ToString(unsupported), std::invalid_argument) << unsupported;
  }
}

TEST(DateTimeTest, ParseExactReadsWhatTheFormatWrites) {
  // The optional is compared directly with a DateTime; an empty one equals no value, so a failed
  // parse fails the check too.
  EXPECT_EQ(DateTime::TryParseExact("05.03.2024", "dd.MM.yyyy"), DateTime(2024, 3, 5));
  EXPECT_EQ(DateTime::TryParseExact("2024-03-05_14-07-09.045", "yyyy-MM-dd_HH-mm-ss.fff"),
            DateTime(2024, 3, 5, 14, 7, 9, 45));
  EXPECT_EQ(DateTime::TryParseExact("5/3/24", "d/M/yy"), DateTime(2024, 3, 5));
  // Two-digit years fall in two centuries: 24 was read as 2024 above, 99 is 1999.
  EXPECT_EQ(DateTime::TryParseExact("1/1/99", "d/M/yy"), DateTime(1999, 1, 1));

  // In turn: a day that does not exist, a missing leading zero, a short year, a trailing space,
  // the wrong separators and no text.
  for (const char* bad : {"30.02.2024", "5.03.2024", "05.03.24", "05.03.2024 ", "05-03-2024", ""}) {
    EXPECT_FALSE(DateTime::TryParseExact(bad, "dd.MM.yyyy").has_value()) << '"' << bad << '"';
  }
  const DateTime time(2031, 12, 31, 23, 59, 58, 7);
  const char* format = "yyyy-MM-dd HH:mm:ss.fff";
  // The round trip is exact because the format keeps milliseconds and the time holds nothing
  // finer.
  EXPECT_EQ(DateTime::TryParseExact(time.ToString(format), format), time);
}

TEST(TimeSpanTest, ConversionsComponentsAndTotals) {
  EXPECT_EQ(TimeSpan::FromSeconds(1.5).Ticks(), 15'000'000);
  EXPECT_EQ(TimeSpan::FromMilliseconds(2).Ticks(), 20'000);
  EXPECT_EQ(TimeSpan::FromDays(1), TimeSpan(24, 0, 0));

  // Components are what remains after the larger units: Hours() is 3, not the 51 whole hours in
  // the span.
  const TimeSpan span = TimeSpan::FromDays(2) + TimeSpan(3, 4, 5) + TimeSpan::FromMilliseconds(6);
  EXPECT_EQ(span.Days(), 2);
  EXPECT_EQ(span.Hours(), 3);
  EXPECT_EQ(span.Minutes(), 4);
  EXPECT_EQ(span.Seconds(), 5);
  EXPECT_EQ(span.Milliseconds(), 6);
  EXPECT_DOUBLE_EQ(TimeSpan(1, 30, 0).TotalHours(), 1.5);
  EXPECT_DOUBLE_EQ(TimeSpan::FromSeconds(90).TotalMinutes(), 1.5);

  // Each component carries the sign, and the total agrees: -3600 - 120 - 3 = -3723.
  const TimeSpan negative = -TimeSpan(1, 2, 3);
  EXPECT_EQ(negative.Hours(), -1);
  EXPECT_EQ(negative.Minutes(), -2);
  EXPECT_DOUBLE_EQ(negative.TotalSeconds(), -3723.0);
  EXPECT_LT(negative, TimeSpan::Zero());
}

TEST(MachineClockTest, ReadsLocalTimeAndUtcOfOneMoment) {
  const MachineClock::Reading reading = MachineClock::Read();
  // Holds only on a machine whose clock is set to 2024 or later.
  EXPECT_GE(reading.local.Year(), 2024);
  // Every zone lies within a day of UTC.
  EXPECT_LE((reading.utc - reading.local).TotalHours(), 24.0);
  EXPECT_GE((reading.utc - reading.local).TotalHours(), -24.0);
}

TEST(TickCountTest, WrapsAsASigned32BitCounter) {
  EXPECT_EQ(WrapTickCount(0), 0);
  EXPECT_EQ(WrapTickCount(INT32_MAX), INT32_MAX);
  // One past the largest value continues at the most negative; after 2^32 milliseconds the count
  // is back at 0.
  EXPECT_EQ(WrapTickCount(std::int64_t{INT32_MAX} + 1), INT32_MIN);
  EXPECT_EQ(WrapTickCount(std::int64_t{1} << 32), 0);
  EXPECT_EQ(WrapTickCount((std::int64_t{1} << 32) + 5), 5);

  const std::int32_t first = MachineClock::TickCount();
  EXPECT_GE(first, 0);  // the process has not run for 24 days
  // Equality is allowed because both calls may fall in the same millisecond.
  EXPECT_GE(MachineClock::TickCount(), first);
}

}  // namespace
}  // namespace engine
