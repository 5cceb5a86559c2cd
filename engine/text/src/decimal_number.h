#pragma once

// A number as a string of decimal digits, the common ground of integer and
// floating-point formatting: every format rounds and lays out these digits.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine::detail {

struct DecimalNumber {
  bool negative = false;
  // Significant digits without leading or trailing zeros; empty for zero.
  std::string digits;
  // Position of the decimal point: value = 0.d1 d2 d3 ... * 10^scale.
  int scale = 0;

  bool isZero() const { return digits.empty(); }
};

DecimalNumber FromMagnitude(std::uint64_t magnitude, bool negative);

// Parses std::to_chars output of a finite value, in fixed ("-12.340") or
// scientific ("1.234e-05") form.
DecimalNumber FromChars(std::string_view text);

// Keeps the first `count` significant digits, rounding half away from zero on
// the digits (count <= 0 keeps none, so the number becomes zero or rounds up
// to a single 1).
void RoundToSignificant(DecimalNumber& number, int count);
// Keeps `decimals` digits after the point, rounding half away from zero.
inline void RoundToDecimals(DecimalNumber& number, int decimals) {
  RoundToSignificant(number, number.scale + decimals);
}

// The digits before the point ("" when there are none) and the `decimals`
// digits after it, zero-filled.
std::string IntegerDigits(const DecimalNumber& number);
std::string FractionDigits(const DecimalNumber& number, int decimals);

}  // namespace engine::detail
