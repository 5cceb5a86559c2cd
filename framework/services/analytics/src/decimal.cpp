/*
 * Stores a decimal number as a sign, a 96-bit integer mantissa split over a 64-bit low and a
 * 32-bit high word, and a scale that counts fraction digits, so 2.50 is mantissa 250 with scale 2.
 * Parse fills these fields from text and ToString writes them back, trailing zeros included.
 * Equality goes by value instead and strips those zeros first. The helpers calculate in a 128-bit
 * integer.
 */
#include "framework/services/analytics/decimal.h"

#include <algorithm>
#include <stdexcept>

namespace Zarn::Analytics {

namespace {

__extension__ typedef unsigned __int128 Wide;

constexpr Wide kMaxMantissa = (static_cast<Wide>(1) << 96) - 1;

Wide Mantissa(std::uint64_t low, std::uint32_t high) {
  return (static_cast<Wide>(high) << 64) | low;
}

std::string Digits(Wide value) {
  std::string digits;
  do {
    digits.push_back(static_cast<char>('0' + static_cast<int>(value % 10)));
    value /= 10;
  } while (value != 0);
  std::reverse(digits.begin(), digits.end());
  return digits;
}

// The mantissa with trailing zeros of the fraction removed, and the scale that goes with it.
std::pair<Wide, int> Normalised(Wide mantissa, int scale) {
  while (scale > 0 && mantissa % 10 == 0) {
    mantissa /= 10;
    --scale;
  }
  return {mantissa, scale};
}

}  // namespace

Decimal::Decimal(std::int64_t value) : _negative(value < 0) {
  // Negating INT64_MIN directly would overflow, so the value moves one towards zero first and the
  // one is added back unsigned: -42 gives 41, then 42.
  const std::uint64_t magnitude =
      value < 0 ? static_cast<std::uint64_t>(-(value + 1)) + 1 : static_cast<std::uint64_t>(value);
  _low = magnitude;
}

Decimal Decimal::Parse(std::string_view text) {
  std::size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
    negative = text[at] == '-';
    ++at;
  }
  Wide mantissa = 0;
  int scale = 0;
  bool point = false;
  bool anyDigit = false;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9') {
      throw std::invalid_argument("not a decimal number: " + std::string(text));
    }
    anyDigit = true;
    mantissa = mantissa * 10 + static_cast<unsigned>(c - '0');
    // Tested after each digit, so the next multiplication by ten starts from at most 96 bits and
    // cannot overflow Wide.
    if (mantissa > kMaxMantissa) {
      throw std::overflow_error("decimal number out of range: " + std::string(text));
    }
    if (point && ++scale > kMaxScale) {
      throw std::overflow_error("decimal number has too many decimals: " + std::string(text));
    }
  }
  if (!anyDigit) {
    throw std::invalid_argument("not a decimal number: " + std::string(text));
  }
  Decimal result;
  result._low = static_cast<std::uint64_t>(mantissa);
  result._high = static_cast<std::uint32_t>(mantissa >> 64);
  result._scale = static_cast<std::uint8_t>(scale);
  result._negative = negative;
  return result;
}

std::string Decimal::ToString() const {
  const Wide mantissa = Mantissa(_low, _high);
  std::string digits = Digits(mantissa);
  if (_scale > 0) {
    // Zeros are added until one digit stands before the point: mantissa 125 with scale 4 becomes
    // 00125, then 0.0125.
    if (digits.size() <= _scale) {
      digits.insert(0, _scale + 1 - digits.size(), '0');
    }
    digits.insert(digits.size() - _scale, 1, '.');
  }
  if (_negative && mantissa != 0) {
    digits.insert(0, 1, '-');
  }
  return digits;
}

bool operator==(const Decimal& a, const Decimal& b) {
  const auto [aMantissa, aScale] = Normalised(Mantissa(a._low, a._high), a._scale);
  const auto [bMantissa, bScale] = Normalised(Mantissa(b._low, b._high), b._scale);
  // Normalised already brings zeros to scale 0, but the sign flag may still differ, as in -0.0
  // against 0.
  if (aMantissa == 0 && bMantissa == 0) {
    return true;
  }
  return a._negative == b._negative && aMantissa == bMantissa && aScale == bScale;
}

}  // namespace Zarn::Analytics
