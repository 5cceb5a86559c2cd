#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Zarn::Analytics {

// A 128-bit decimal number: a 96-bit unsigned integer, a sign and a power-of-ten scale (0 to
// 28). Amounts such as ad revenue travel as decimals so that no binary rounding touches them;
// the pipeline only stores and compares them, it does no arithmetic.
class Decimal {
 public:
  static constexpr int kMaxScale = 28;

  constexpr Decimal() = default;
  // NOLINTNEXTLINE: an integer is a decimal with scale 0.
  Decimal(std::int64_t value);

  // Invariant-culture text: an optional sign, digits, and an optional point with more digits
  // ("12", "-0.50", ".5"). Throws std::invalid_argument for anything else and
  // std::overflow_error when the digits do not fit 96 bits or the scale exceeds 28.
  static Decimal Parse(std::string_view text);

  // The digits with the scale as written: Parse("1.50").ToString() is "1.50".
  std::string ToString() const;

  int scale() const { return _scale; }
  bool isNegative() const { return _negative; }

  // Numeric equality: 1.5 equals 1.50, and -0 equals 0.
  friend bool operator==(const Decimal& a, const Decimal& b);

 private:
  std::uint64_t _low = 0;
  std::uint32_t _high = 0;
  std::uint8_t _scale = 0;
  bool _negative = false;
};

}  // namespace Zarn::Analytics
