/*
 * Measures, draws and clamps on an integer range, wrapping rather than overflowing where it does
 * arithmetic on the ends.
 */
#include "framework/services/core/range_integer.h"

#include <cstdint>

#include "engine/math/mathf.h"
#include "engine/runtime/random.h"

namespace Zarn::Core {
namespace {

// Two's-complement arithmetic without signed overflow.
std::int32_t WrappingSub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

std::int32_t WrappingAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

}  // namespace

std::int32_t RangeInteger::length() const {
  const std::int32_t difference = WrappingSub(max, min);
  // With min 7 and max 3 the difference is -4 and the length 4. A difference of -2147483648
  // negates to itself.
  return difference < 0 ? WrappingSub(0, difference) : difference;
}

std::int32_t RangeInteger::Random() const { return engine::Random::Global().Range(min, max); }

std::int32_t RangeInteger::RandomInclusive() const {
  // For the range 1..6 this asks for 1 and 7, one past max.
  return engine::Random::Global().Range(min, WrappingAdd(max, 1));
}

std::int32_t RangeInteger::Clamp(std::int32_t value) const {
  return engine::Mathf::Clamp(value, min, max);
}

}  // namespace Zarn::Core
