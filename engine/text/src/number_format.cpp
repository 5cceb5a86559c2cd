/*
 * Formats integers and floating-point values by a one-letter standard format or hands them to
 * FormatCustom. Both paths turn the value into a DecimalNumber, round it, then share the Layout
 * functions, which only place digits and expect the rounding to be done. Integers are rounded on
 * their decimal digits, whereas floating-point values are rounded by std::to_chars, which sees the
 * exact binary value. Hexadecimal output is the exception: it works from the integer's bits and
 * ignores the decimal form.
 */
#include "number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/text/format_error.h"

namespace engine::detail {

namespace {

constexpr int kMaxPrecision = 999;

struct StandardFormat {
  char letter = 'G';
  int precision = -1;  // -1 when not given
};

// A standard format is one letter and nothing but digits after it; anything
// else is a custom pattern.
std::optional<StandardFormat> ParseStandardFormat(std::string_view format) {
  // An empty format acts as "G" without a precision.
  if (format.empty()) return StandardFormat{};
  const char letter = format.front();
  if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'))) return std::nullopt;
  const std::string_view digits = format.substr(1);
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  if (digits.empty()) return StandardFormat{letter, -1};
  // At most three digits go on to std::from_chars, so the parsed value cannot overflow an int.
  if (digits.size() > 3)
    throw FormatError("Precision of \"" + std::string(format) + "\" is above 999");
  int precision = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), precision);
  if (precision > kMaxPrecision)
    throw FormatError("Precision of \"" + std::string(format) + "\" is above 999");
  return StandardFormat{letter, precision};
}

char Upper(char letter) {
  return letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
}

[[noreturn]] void ThrowUnknown(std::string_view format, std::string_view kind) {
  throw FormatError("Format \"" + std::string(format) + "\" is not valid for " + std::string(kind));
}

// A negative value that rounded to zero gets no minus: -0.001 with "F2" is "0.00".
void AppendSign(std::string& out, const DecimalNumber& number) {
  if (number.negative && !number.isZero()) out.push_back('-');
}

// A comma follows a digit when the number of digits still to come is a multiple of three: in
// "1234567" that is after the 1 (6 left) and the 4 (3 left).
void AppendGrouped(std::string& out, std::string_view integerDigits) {
  for (std::size_t i = 0; i < integerDigits.size(); ++i) {
    out.push_back(integerDigits[i]);
    const std::size_t remaining = integerDigits.size() - 1 - i;
    if (remaining > 0 && remaining % 3 == 0) out.push_back(',');
  }
}

// `number` must already be rounded to `decimals`.
std::string LayoutFixed(const DecimalNumber& number, int decimals, bool grouped) {
  std::string out;
  AppendSign(out, number);
  const std::string integer = IntegerDigits(number);
  // IntegerDigits returns nothing for a value below 1, yet fixed output needs a digit before the
  // point.
  const std::string_view digits = integer.empty() ? std::string_view("0") : integer;
  if (grouped) {
    AppendGrouped(out, digits);
  } else {
    out.append(digits);
  }
  if (decimals > 0) {
    out.push_back('.');
    out += FractionDigits(number, decimals);
  }
  return out;
}

// minDigits pads the exponent but never cuts it: exponent 12 with a minimum of 3 gives "E+012".
// The sign is always written, a plus included.
void AppendExponent(std::string& out, char letter, int exponent, int minDigits) {
  out.push_back(letter);
  out.push_back(exponent < 0 ? '-' : '+');
  std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
  if (static_cast<int>(digits.size()) < minDigits)
    out.append(static_cast<std::size_t>(minDigits) - digits.size(), '0');
  out += digits;
}

// `number` must already be rounded to decimals + 1 significant digits.
std::string LayoutScientific(const DecimalNumber& number, int decimals, char letter,
                             int minExponentDigits) {
  std::string out;
  AppendSign(out, number);
  out.push_back(number.isZero() ? '0' : number.digits.front());
  if (decimals > 0) {
    out.push_back('.');
    // Starts at 1 because the first digit already stands before the point; stripped trailing zeros
    // are written back.
    for (int i = 1; i <= decimals; ++i) {
      const bool present = i < static_cast<int>(number.digits.size());
      out.push_back(present ? number.digits[static_cast<std::size_t>(i)] : '0');
    }
  }
  // The scale puts the point before the first digit and scientific form puts it after, hence the
  // minus 1. Zero has scale 0 and would otherwise show exponent -1.
  AppendExponent(out, letter, number.isZero() ? 0 : number.scale - 1, minExponentDigits);
  return out;
}

// Shortest of fixed and scientific, without trailing zeros; scientific when
// the exponent reaches maxDigits or is below -5.
std::string LayoutGeneral(const DecimalNumber& number, int maxDigits, char letter) {
  if (number.isZero()) return "0";
  std::string out;
  AppendSign(out, number);
  const std::string& digits = number.digits;
  // The exponent is scale - 1. So 0.0001 (scale -3) stays fixed, while 0.00001 (scale -4) becomes
  // "1E-05"; with maxDigits 15, 1e15 has scale 16 and becomes "1E+15".
  if (number.scale > maxDigits || number.scale < -3) {
    out.push_back(digits.front());
    if (digits.size() > 1) {
      out.push_back('.');
      out.append(digits, 1);
    }
    AppendExponent(out, letter, number.scale - 1, 2);
  } else if (number.scale <= 0) {
    out += "0.";
    // A scale of zero or less counts the zeros between the point and the first digit: 0.05 has
    // scale -1, so one zero is written.
    out.append(static_cast<std::size_t>(-number.scale), '0');
    out += digits;
  } else {
    const auto integerLength = static_cast<std::size_t>(number.scale);
    out += IntegerDigits(number);
    // Digits are left for a fraction only when there are more of them than integer places: 12.5 is
    // "125" with scale 2, but 1200 is "12" with scale 4 and gets no point.
    if (digits.size() > integerLength) {
      out.push_back('.');
      out.append(digits, integerLength);
    }
  }
  return out;
}

// bitsOfType is the value's two's complement form, for hexadecimal output.
std::string FormatIntegerWith(DecimalNumber number, std::uint64_t bitsOfType, int bits,
                              std::string_view format) {
  const std::optional<StandardFormat> standard = ParseStandardFormat(format);
  if (!standard) return FormatCustom(number, format);
  const int precision = standard->precision;
  switch (Upper(standard->letter)) {
    case 'D': {
      std::string out;
      // The sign is written apart from the padded digits, so the precision counts digits only: -42
      // with "D5" is "-00042".
      AppendSign(out, number);
      std::string digits = number.isZero() ? "0" : IntegerDigits(number);
      if (static_cast<int>(digits.size()) < precision)
        digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
      return out + digits;
    }
    case 'X': {
      // Cuts the sign extension down to the type's own width, so -1 in 8 bits prints as "FF" and
      // not as sixteen digits. Shifting a 64-bit value by 64 is undefined, so that width takes its
      // own branch.
      const std::uint64_t mask = bits >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bits) - 1;
      char buffer[20];
      const auto result = std::to_chars(buffer, buffer + sizeof buffer, bitsOfType & mask, 16);
      std::string digits(buffer, result.ptr);
      // std::to_chars writes lowercase hexadecimal digits; a lowercase 'x' keeps them.
      if (standard->letter == 'X')
        std::transform(digits.begin(), digits.end(), digits.begin(), Upper);
      if (static_cast<int>(digits.size()) < precision)
        digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
      return digits;
    }
    case 'F':
    case 'N':
      // An integer has no digits after the point, so LayoutFixed's demand for a rounded number is
      // already met.
      return LayoutFixed(number, precision < 0 ? 2 : precision, Upper(standard->letter) == 'N');
    case 'P': {
      // Raising the scale by 2 multiplies by 100 without touching the digits. Zero keeps its scale
      // of 0.
      if (!number.isZero()) number.scale += 2;
      const int decimals = precision < 0 ? 2 : precision;
      RoundToDecimals(number, decimals);
      return LayoutFixed(number, decimals, true) + " %";
    }
    case 'E': {
      const int decimals = precision < 0 ? 6 : precision;
      RoundToSignificant(number, decimals + 1);
      return LayoutScientific(number, decimals, standard->letter, 3);
    }
    case 'G':
      // Without a precision, or with "G0", an integer is written in full and never turns
      // scientific.
      if (precision <= 0) return LayoutFixed(number, 0, false);
      RoundToSignificant(number, precision);
      return LayoutGeneral(number, precision, standard->letter == 'g' ? 'e' : 'E');
    default:
      ThrowUnknown(format, "an integer");
  }
}

// std::to_chars into a string, growing the buffer for long fixed output.
template <typename Float, typename... Options>
std::string ToChars(Float value, Options... options) {
  std::vector<char> buffer(64);
  // Too small a buffer is the only way std::to_chars fails, so growing it ends the loop. Large
  // doubles in fixed form need over 300 characters.
  for (;;) {
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, options...);
    if (result.ec == std::errc()) return std::string(buffer.data(), result.ptr);
    buffer.resize(buffer.size() * 4);
  }
}

template <typename Float>
std::string FormatFloatingWith(Float value, std::string_view format) {
  constexpr bool kIsFloat = std::is_same_v<Float, float>;
  // Shortest round-trip digits widen to at least this many before the
  // general format switches to scientific notation.
  constexpr int kGeneralDigits = kIsFloat ? 7 : 15;
  // Custom patterns first take the value to this many significant digits.
  constexpr int kCustomDigits = kIsFloat ? 7 : 15;

  // Decided before the format is read, so for these values even an unknown format letter does not
  // throw.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";

  const std::optional<StandardFormat> standard = ParseStandardFormat(format);
  if (!standard) {
    // One digit stands before the point, hence the minus 1. Taking 15 digits of a double first
    // hides binary noise: 0.1 + 0.2 reaches the pattern as 0.3, not 0.30000000000000004.
    return FormatCustom(FromChars(ToChars(value, std::chars_format::scientific, kCustomDigits - 1)),
                        format);
  }
  const int precision = standard->precision;
  const char letter = standard->letter;
  switch (Upper(letter)) {
    case 'F':
    case 'N': {
      const int decimals = precision < 0 ? 2 : precision;
      // Rounding here uses the stored value, not its short decimal form: the double 2.675 lies
      // slightly below that number, so "F2" gives "2.67".
      return LayoutFixed(FromChars(ToChars(value, std::chars_format::fixed, decimals)), decimals,
                         Upper(letter) == 'N');
    }
    case 'P': {
      const int decimals = precision < 0 ? 2 : precision;
      // The later shift by two places uses up two decimals, so they are asked for in advance:
      // 0.12345 with "P1" is taken as 0.123 and written "12.3 %".
      DecimalNumber number = FromChars(ToChars(value, std::chars_format::fixed, decimals + 2));
      if (!number.isZero()) number.scale += 2;
      return LayoutFixed(number, decimals, true) + " %";
    }
    case 'E': {
      const int decimals = precision < 0 ? 6 : precision;
      return LayoutScientific(FromChars(ToChars(value, std::chars_format::scientific, decimals)),
                              decimals, letter, 3);
    }
    case 'G':
    case 'R': {
      const char exponentLetter = letter == 'g' || letter == 'r' ? 'e' : 'E';
      // 'R' ignores its precision. Both cases use the shortest digits that read back as the same
      // value.
      if (precision <= 0 || Upper(letter) == 'R') {
        const DecimalNumber number = FromChars(ToChars(value, std::chars_format::scientific));
        // A double may need 17 digits, more than kGeneralDigits. Taking the larger count keeps a
        // 17-digit whole number in fixed form.
        return LayoutGeneral(number,
                             std::max(static_cast<int>(number.digits.size()), kGeneralDigits),
                             exponentLetter);
      }
      return LayoutGeneral(FromChars(ToChars(value, std::chars_format::scientific, precision - 1)),
                           precision, exponentLetter);
    }
    default:
      ThrowUnknown(format, "a floating-point number");
  }
}

}  // namespace

std::string FormatInteger(SignedInteger value, std::string_view format) {
  const std::uint64_t bitsOfType = static_cast<std::uint64_t>(value.value);
  // Negating in unsigned arithmetic avoids signed overflow, so the most negative 64-bit value gets
  // its magnitude of 2^63.
  const std::uint64_t magnitude = value.value < 0 ? ~bitsOfType + 1 : bitsOfType;
  return FormatIntegerWith(FromMagnitude(magnitude, value.value < 0), bitsOfType, value.bits,
                           format);
}

std::string FormatInteger(UnsignedInteger value, std::string_view format) {
  return FormatIntegerWith(FromMagnitude(value.value, false), value.value, value.bits, format);
}

// Keeps the value a float, since its shortest digits depend on the type: 0.1f prints "0.1", but
// widened to double it would print "0.10000000149011612".
std::string FormatFloating(float value, std::string_view format) {
  return FormatFloatingWith(value, format);
}
std::string FormatFloating(double value, std::string_view format) {
  return FormatFloatingWith(value, format);
}

}  // namespace engine::detail
