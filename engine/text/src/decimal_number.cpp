/*
 * Holds numbers as a digit string plus a point position, so that rounding and layout work on text.
 * FromMagnitude and FromChars build the form and finish in Normalize, which strips zeros at both
 * ends; RoundToSignificant restores the same form after cutting digits. IntegerDigits and
 * FractionDigits depend on it: they find their digits through the scale and write the stripped
 * zeros back.
 */
#include "decimal_number.h"

#include <charconv>
#include <cstdlib>

namespace engine::detail {

namespace {

// The sign flag is left alone, so a negative zero stays marked. Each leading zero lowers the
// scale: "0012" with scale 2 becomes "12" with scale 0, still 0.12.
void Normalize(DecimalNumber& number) {
  const std::size_t first = number.digits.find_first_not_of('0');
  if (first == std::string::npos) {
    number.digits.clear();
    number.scale = 0;
    return;
  }
  number.digits.erase(0, first);
  number.scale -= static_cast<int>(first);
  number.digits.erase(number.digits.find_last_not_of('0') + 1);
}

}  // namespace

DecimalNumber FromMagnitude(std::uint64_t magnitude, bool negative) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
  DecimalNumber number{negative, std::string(buffer, result.ptr), 0};
  number.scale = static_cast<int>(number.digits.size());
  Normalize(number);
  return number;
}

DecimalNumber FromChars(std::string_view text) {
  DecimalNumber number;
  if (!text.empty() && text.front() == '-') {
    number.negative = true;
    text.remove_prefix(1);
  }
  int exponent = 0;
  if (const std::size_t e = text.find_first_of("eE"); e != std::string_view::npos) {
    std::string_view exponentText = text.substr(e + 1);
    // std::from_chars accepts a minus sign but not a plus.
    if (!exponentText.empty() && exponentText.front() == '+') exponentText.remove_prefix(1);
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    text = text.substr(0, e);
  }
  int integerDigits = 0;
  bool seenPoint = false;
  for (const char ch : text) {
    if (ch == '.') {
      seenPoint = true;
    } else {
      number.digits.push_back(ch);
      if (!seenPoint) ++integerDigits;
    }
  }
  // "1.234e-05" has one integer digit and exponent -5, so the scale is -4.
  number.scale = integerDigits + exponent;
  Normalize(number);
  return number;
}

void RoundToSignificant(DecimalNumber& number, int count) {
  if (count >= static_cast<int>(number.digits.size())) return;
  // The first dropped place is a zero ahead of the digits, so nothing can round up: 0.04 to no
  // decimals gives count -1.
  if (count < 0) {
    number.digits.clear();
    number.scale = 0;
    return;
  }
  const bool roundUp = number.digits[static_cast<std::size_t>(count)] >= '5';
  number.digits.resize(static_cast<std::size_t>(count));
  if (roundUp) {
    int i = count - 1;
    while (i >= 0 && number.digits[static_cast<std::size_t>(i)] == '9') {
      number.digits[static_cast<std::size_t>(i)] = '0';
      --i;
    }
    if (i >= 0) {
      ++number.digits[static_cast<std::size_t>(i)];
    } else {
      number.digits.insert(number.digits.begin(), '1');  // 999 -> 1000
      ++number.scale;
    }
  }
  Normalize(number);
}

std::string IntegerDigits(const DecimalNumber& number) {
  if (number.scale <= 0 || number.isZero()) return {};
  std::string digits = number.digits.substr(0, static_cast<std::size_t>(number.scale));
  // Restores stripped zeros: 1200 is held as "12" with scale 4.
  digits.resize(static_cast<std::size_t>(number.scale), '0');
  return digits;
}

std::string FractionDigits(const DecimalNumber& number, int decimals) {
  std::string digits;
  digits.reserve(static_cast<std::size_t>(decimals > 0 ? decimals : 0));
  for (int i = 0; i < decimals; ++i) {
    // Negative for zeros right after the point: 0.05 is "5" with scale -1, so i = 0 gives '0' and
    // i = 1 gives '5'.
    const int index = number.scale + i;
    const bool present = index >= 0 && index < static_cast<int>(number.digits.size());
    digits.push_back(present ? number.digits[static_cast<std::size_t>(index)] : '0');
  }
  return digits;
}

}  // namespace engine::detail
