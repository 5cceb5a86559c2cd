/*
 * Converts between tick counts from 0001-01-01 and calendar dates, and writes or reads dates by a
 * custom format. Both calendar directions count years from March, in 400-year eras, so leap days
 * need no special case. Formatting and parsing share one tokenizer, which hands each format
 * element to a callback, so they accept the same specifiers. Fields are validated before they are
 * turned into ticks, because the arithmetic itself checks nothing.
 */
#include "engine/runtime/date_time.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

// Days from 1970-01-01 to the given proleptic Gregorian date (negative before it).
constexpr std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
  // The year is counted from March, which puts the leap day last. January and February therefore
  // belong to the year before.
  year -= month <= 2 ? 1 : 0;
  // Rounds down rather than towards zero: year -1 must land in era -1, not 0, so that yearOfEra
  // stays within 0 to 399.
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t yearOfEra = year - era * 400;
  // Months are renumbered from March = 0 to February = 11, and (153 * m + 2) / 5 gives the days
  // before month m: 31 for April (m = 1), 61 for May (m = 2).
  const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // An era has 146097 days, and 719468 days separate 0000-03-01 from 1970-01-01. For 1970-01-01
  // itself, era 4 and dayOfEra 135080 give 584388 + 135080 - 719468 = 0.
  return era * 146097 + dayOfEra - 719468;
}

constexpr std::int64_t kDaysFrom0001To1970 = 719162;
// Ties the conversion, the day offset and the header's epoch constant together at compile time, so
// changing one alone breaks the build.
static_assert(DaysFromCivil(1, 1, 1) == -kDaysFrom0001To1970);
static_assert(DateTime::kUnixEpochTicks == kDaysFrom0001To1970 * TimeSpan::kTicksPerDay);

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 1 to 12, as it indexes the table.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsValid(int year, int month, int day, int hour, int minute, int second, int millisecond) {
  // The order matters: the month is checked before DaysInMonth uses it as an index.
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= DaysInMonth(year, month) && hour >= 0 && hour < 24 && minute >= 0 && minute < 60 &&
         second >= 0 && second < 60 && millisecond >= 0 && millisecond < 1000;
}

// Expects fields that IsValid has accepted; out-of-range values would silently carry into other
// units.
std::int64_t ToTicks(int year, int month, int day, int hour, int minute, int second) {
  const std::int64_t days = DaysFromCivil(year, month, day) + kDaysFrom0001To1970;
  return days * TimeSpan::kTicksPerDay + hour * TimeSpan::kTicksPerHour +
         minute * TimeSpan::kTicksPerMinute + second * TimeSpan::kTicksPerSecond;
}

// One element of a custom format: a run of one specifier letter, or literal text.
struct FormatToken {
  char letter = 0;  // 0 for literal text
  int count = 0;
  std::string literal;
};

bool IsSpecifierLetter(char c) {
  switch (c) {
    case 'y':
    case 'M':
    case 'd':
    case 'H':
    case 'h':
    case 'm':
    case 's':
    case 'f':
      return true;
    default:
      return false;
  }
}

// These letters are refused with an exception; without this check they would be copied as literal
// text.
bool IsUnsupportedLetter(char c) {
  switch (c) {
    case 't':
    case 'F':
    case 'K':
    case 'z':
    case 'g':
      return true;
    default:
      return false;
  }
}

// Calls `emit(token)` for each element of the format; throws on what it cannot honour.
template <class Emit>
void Tokenize(std::string_view format, Emit&& emit) {
  std::size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    if (c == '\'' || c == '"') {
      // Only the same kind of quote closes the literal, so the other kind may appear inside it.
      const std::size_t end = format.find(c, i + 1);
      if (end == std::string_view::npos) {
        throw std::invalid_argument("unterminated quote in date format");
      }
      emit(FormatToken{0, 0, std::string(format.substr(i + 1, end - i - 1))});
      i = end + 1;
    } else if (c == '\\') {
      if (i + 1 >= format.size()) {
        throw std::invalid_argument("date format ends in an escape");
      }
      emit(FormatToken{0, 0, std::string(1, format[i + 1])});
      i += 2;
    } else if (IsSpecifierLetter(c)) {
      std::size_t end = i;
      while (end < format.size() && format[end] == c) {
        ++end;
      }
      const int count = static_cast<int>(end - i);
      // Three or more letters would ask for month or day names, which are not supported. Fractions
      // stop at 7 digits because a tick is a ten-millionth of a second.
      const bool names = (c == 'M' || c == 'd') && count >= 3;
      if (names || (c == 'f' && count > 7)) {
        throw std::invalid_argument("unsupported date format specifier \"" +
                                    std::string(format.substr(i, end - i)) + "\"");
      }
      emit(FormatToken{c, count, {}});
      i = end;
    } else if (IsUnsupportedLetter(c)) {
      throw std::invalid_argument(std::string("unsupported date format specifier \"") + c + "\"");
    } else {
      emit(FormatToken{0, 0, std::string(1, c)});
      ++i;
    }
  }
}

// The width is a minimum: a value with more digits is written whole.
void AppendPadded(std::string& out, std::int64_t value, int width) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%0*lld", width, static_cast<long long>(value));
  out += buffer;
}

// Reads between minDigits and maxDigits decimal digits at `pos`.
std::optional<int> ReadNumber(std::string_view text, std::size_t& pos, int minDigits,
                              int maxDigits) {
  int value = 0;
  int digits = 0;
  // Stopping at maxDigits lets fields touch: with "yyyyMMdd", the year takes only the first four
  // digits of "20240131".
  while (digits < maxDigits && pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
    value = value * 10 + (text[pos] - '0');
    ++pos;
    ++digits;
  }
  if (digits < minDigits) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

DateTime::DateTime(std::int64_t ticks) : _ticks(ticks) {
  if (ticks < 0 || ticks > kMaxTicks) {
    throw std::out_of_range("DateTime ticks out of range: " + std::to_string(ticks));
  }
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second,
                   int millisecond) {
  if (!IsValid(year, month, day, hour, minute, second, millisecond)) {
    throw std::out_of_range("invalid date or time");
  }
  _ticks = ToTicks(year, month, day, hour, minute, second) +
           millisecond * TimeSpan::kTicksPerMillisecond;
}

DateTime::Civil DateTime::CivilDate() const {
  // The inverse of DaysFromCivil, shifted to start at 0001-01-01.
  const std::int64_t z = _ticks / TimeSpan::kTicksPerDay - kDaysFrom0001To1970 + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t dayOfEra = z - era * 146097;
  // Removes the leap days before dividing by 365. On the last day of an era, 146096 - 100 + 4 - 1
  // = 145999 gives year 399; without the final term it would give 400.
  const std::int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Inverts the month formula above: day 30 gives 152 / 153 = 0 (March), day 31 gives 157 / 153 =
  // 1 (April).
  const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
  const int day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
  const int month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
  // January and February go back to the following calendar year, undoing the March shift.
  const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
  return Civil{year, month, day};
}

int DateTime::Year() const { return CivilDate().year; }
int DateTime::Month() const { return CivilDate().month; }
int DateTime::Day() const { return CivilDate().day; }

std::string DateTime::ToString(std::string_view format) const {
  const Civil date = CivilDate();
  const TimeSpan time = TimeOfDay();
  const int hour = Hour();
  std::string out;
  Tokenize(format, [&](const FormatToken& token) {
    const int width = token.count;
    switch (token.letter) {
      case 0:
        out += token.literal;
        break;
      case 'y':
        // One or two letters print the last two digits, so 2005 is "5" with "y" and "05" with
        // "yy".
        if (width <= 2) {
          AppendPadded(out, date.year % 100, width);
        } else {
          AppendPadded(out, date.year, width);
        }
        break;
      case 'M':
        AppendPadded(out, date.month, width);
        break;
      case 'd':
        AppendPadded(out, date.day, width);
        break;
      case 'H':
        AppendPadded(out, hour, std::min(width, 2));
        break;
      case 'h':
        // Hours 0 and 12 both print as 12, and 13 prints as 1.
        AppendPadded(out, hour % 12 == 0 ? 12 : hour % 12, std::min(width, 2));
        break;
      case 'm':
        AppendPadded(out, time.Minutes(), std::min(width, 2));
        break;
      case 's':
        AppendPadded(out, time.Seconds(), std::min(width, 2));
        break;
      case 'f': {
        std::int64_t fraction = time.Ticks() % TimeSpan::kTicksPerSecond;  // 7 digits
        // Drops the digits not asked for, truncating rather than rounding. With "fff", 50 ms is
        // 500000 ticks, which becomes 50 and is padded to "050".
        for (int i = width; i < 7; ++i) {
          fraction /= 10;
        }
        AppendPadded(out, fraction, width);
        break;
      }
      default:
        break;
    }
  });
  return out;
}

std::optional<DateTime> DateTime::TryParseExact(std::string_view text, std::string_view format) {
  // Fields the format does not mention keep these defaults, so a time-only format yields a time on
  // 0001-01-01.
  int year = 1;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  std::int64_t fractionTicks = 0;
  std::size_t pos = 0;
  bool ok = true;
  Tokenize(format, [&](const FormatToken& token) {
    // After a mismatch the remaining tokens are ignored, which also keeps substr from seeing a
    // position past the end. Tokenize still scans the whole format, so an unsupported one throws
    // even when the text has already failed.
    if (!ok) {
      return;
    }
    const int width = token.count;
    // One letter takes one or two digits; a run takes exactly as many digits as it has letters.
    const int minDigits = width == 1 ? 1 : width;
    const int maxDigits = width == 1 ? 2 : width;
    std::optional<int> number;
    switch (token.letter) {
      case 0:
        // substr clamps at the end of the text, so a text that is too short compares unequal.
        ok = text.substr(pos, token.literal.size()) == token.literal;
        pos += token.literal.size();
        return;
      case 'f': {
        const std::size_t start = pos;
        number = ReadNumber(text, pos, width, width);
        if (number) {
          fractionTicks = *number;
          // Scales the digits read up to ticks: "25" with "ff" becomes 2500000, a quarter of a
          // second.
          for (std::size_t i = pos - start; i < 7; ++i) {
            fractionTicks *= 10;
          }
        }
        break;
      }
      case 'y':
        number = ReadNumber(text, pos, minDigits, width <= 2 ? 2 : width);
        if (number) {
          // Two-digit years fall in 1950..2049.
          year = width <= 2 ? (*number <= 49 ? 2000 + *number : 1900 + *number) : *number;
        }
        break;
      default:
        number = ReadNumber(text, pos, minDigits, maxDigits);
        if (number) {
          switch (token.letter) {
            case 'M':
              month = *number;
              break;
            case 'd':
              day = *number;
              break;
            case 'H':
              hour = *number;
              break;
            case 'h':
              // No AM/PM marker is supported, so 12 reads as hour 0 and the result stays below 12.
              hour = *number % 12;
              break;
            case 'm':
              minute = *number;
              break;
            case 's':
              second = *number;
              break;
            default:
              break;
          }
        }
        break;
    }
    ok = number.has_value();
  });
  // Leftover text fails the parse, as do impossible dates such as 30 February. The fraction needs
  // no check: at most 7 digits keep it under one second.
  if (!ok || pos != text.size() || !IsValid(year, month, day, hour, minute, second, 0)) {
    return std::nullopt;
  }
  return DateTime(ToTicks(year, month, day, hour, minute, second) + fractionTicks);
}

}  // namespace engine
