#pragma once

// Composite formatting in the invariant culture:
//
//   CompositeFormat("{0}.{1:00}.{2:00}", 2024, 3, 7)        -> "2024.03.07"
//   CompositeFormat("[{0,-5}|{1,5:0.00}]", "ab", 3.14159)  -> "[ab   | 3.14]"
//   CompositeFormat("{{{0}}}", true)                        -> "{True}"
//
// A format item is {index[,alignment][:format]}. The alignment pads with spaces
// to that many UTF-16 units, on the left when positive and on the right when
// negative. "{{" and "}}" write single braces. The format part ends at the
// first '}' and may not contain '{'.
//
// Values:
// - bool: "True" / "False"; char and char32_t: the character; strings as they
//   are; null: the empty text. These ignore the format part.
// - Integers of any width and enums (as their integer).
// - float and double: by default the shortest text that reads back as the same
//   value (0.1f -> "0.1", 1.0f -> "1", 1e-7f -> "1E-07", 1e15 -> "1E+15");
//   "NaN", "Infinity", "-Infinity".
// - Vec2/Vec3/Vec4 "(x, y, z)" with "F2" per component, Quat with "F5",
//   Color "RGBA(r, g, b, a)" with "F3", unless the item gives a format.
//
// Number formats:
// - Standard: one letter and an optional precision (0..999):
//   D (integers; minimum digits), X / x (integers; hexadecimal, negative values
//   in two's complement of their own width), F (fixed, default 2 decimals),
//   N (like F with "," groups), P (times 100, then " %"), E / e (scientific,
//   default 6 decimals, three exponent digits), G / g and R (general).
//   Floats are rounded correctly from their exact binary value, halves to even.
// - Custom: '0' (digit or zero), '#' (digit if any), '.', ',' (groups between
//   digit placeholders; scaling by 1000 right before the point), '%' (times
//   100), quoted literals, '\' escapes and ';' sections (positive; negative;
//   zero). Floats are first taken to 7 (float) or 15 (double) significant
//   digits, and then rounded with halves away from zero.
// - A minus sign is written only when a written digit is non-zero, so values
//   that round to zero print without one ("-0.001" with "0.00" gives "0.00").
//
// Malformed formats throw FormatError: an unbalanced brace, a missing or
// out-of-range index, a bad alignment, an unknown standard format, D or X on
// a non-integer.

#include <concepts>
#include <span>
#include <string>
#include <string_view>

#include "engine/text/format_arg.h"
#include "engine/text/format_error.h"

namespace engine {

std::string CompositeFormat(std::string_view format, std::span<const FormatArg> args);

template <typename T>
concept FormatArgument = FormattableValue<T> || std::same_as<T, FormatArg>;

template <FormatArgument... Args>
std::string CompositeFormat(std::string_view format, const Args&... args) {
  const FormatArg packed[sizeof...(Args) + 1] = {FormatArg(args)..., FormatArg()};
  return CompositeFormat(format, std::span<const FormatArg>(packed, sizeof...(Args)));
}

// One value with a number format, as a format item's ":format" part would do.
std::string FormatValue(const FormatArg& value, std::string_view format = {});

}  // namespace engine
