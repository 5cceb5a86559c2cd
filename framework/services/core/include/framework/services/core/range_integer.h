#pragma once

#include <cstdint>
#include <string_view>

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Zarn::Core {

// An integer span from `min` to `max`, kept as given (min may exceed max).
struct RangeInteger {
  static constexpr std::string_view kTypeName = "Zarn.Core.RangeInteger";
  static void Describe(engine::TypeBuilder<RangeInteger>& b);

  std::int32_t min = 0;
  std::int32_t max = 0;

  constexpr RangeInteger() = default;
  constexpr RangeInteger(std::int32_t minValue, std::int32_t maxValue)
      : min(minValue), max(maxValue) {}

  // |max - min| in wrapping 32-bit arithmetic, so extreme bounds wrap instead of overflowing.
  std::int32_t length() const;

  // From the engine's global generator over [min, max), max excluded.
  std::int32_t Random() const;
  // The same over [min, max + 1), so max can come.
  std::int32_t RandomInclusive() const;
  std::int32_t Clamp(std::int32_t value) const;
  bool IsInRange(std::int32_t value) const { return min <= value && value <= max; }

  friend constexpr bool operator==(const RangeInteger&, const RangeInteger&) = default;
};

}  // namespace Zarn::Core
