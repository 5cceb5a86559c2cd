#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/math/color.h"
#include "engine/math/quat.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"
#include "engine/math/vec4.h"

namespace engine {

// An integer with the width of its original type, which hexadecimal output
// of negative values needs (-1 of an int32 is FFFFFFFF).
struct SignedInteger {
  std::int64_t value = 0;
  int bits = 64;
};
struct UnsignedInteger {
  std::uint64_t value = 0;
  int bits = 64;
};

template <typename T>
concept FormattableValue = std::integral<T> || std::is_enum_v<T> || std::floating_point<T> ||
    std::same_as<T, std::nullptr_t> || std::convertible_to<const T&, std::string_view> ||
    std::same_as<T, Vec2> || std::same_as<T, Vec3> || std::same_as<T, Vec4> ||
    std::same_as<T, Quat> || std::same_as<T, Color>;

// One argument of a composite format, held by value in a small closed set of
// kinds so that the formatter itself is not a template. Strings are copied,
// so a FormatArg never dangles.
class FormatArg {
 public:
  using Value = std::variant<std::monostate, bool, char, char32_t, SignedInteger, UnsignedInteger,
                             float, double, std::string, Vec2, Vec3, Vec4, Quat, Color>;

  // A null argument, written as the empty text.
  FormatArg() = default;

  template <FormattableValue T>
  FormatArg(const T& value)
      : _value(Convert(value)) {}  // NOLINT(google-explicit-constructor): argument packs

  const Value& value() const { return _value; }

 private:
  template <typename T>
  static Value Convert(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
      return value;
    } else if constexpr (std::is_same_v<T, char>) {
      return value;
    } else if constexpr (std::is_same_v<T, char32_t> || std::is_same_v<T, char16_t> ||
                         std::is_same_v<T, char8_t>) {
      return static_cast<char32_t>(value);  // a character, not a number
    } else if constexpr (std::is_enum_v<T>) {
      return Convert(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
      return SignedInteger{static_cast<std::int64_t>(value), static_cast<int>(sizeof(T) * 8)};
    } else if constexpr (std::is_integral_v<T>) {
      return UnsignedInteger{static_cast<std::uint64_t>(value), static_cast<int>(sizeof(T) * 8)};
    } else if constexpr (std::is_same_v<T, float>) {
      return value;
    } else if constexpr (std::is_floating_point_v<T>) {
      return static_cast<double>(value);
    } else if constexpr (std::is_same_v<T, std::nullptr_t>) {
      return std::monostate{};
    } else if constexpr (std::is_convertible_v<const T&, const char*>) {
      const char* text = value;
      return text == nullptr ? std::string() : std::string(text);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
      return std::string(std::string_view(value));
    } else {
      return value;  // one of the math types
    }
  }

  Value _value;
};

}  // namespace engine
