#pragma once

#include <string_view>

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Zarn::Core {

// A tuning span from `min` to `max`. The bounds are kept as given: min may exceed max, and every
// operation below says what it does then.
struct RangeFloat {
  static constexpr std::string_view kTypeName = "Zarn.Core.RangeFloat";
  static void Describe(engine::TypeBuilder<RangeFloat>& b);

  float min = 0.0f;
  float max = 0.0f;

  constexpr RangeFloat() = default;
  constexpr RangeFloat(float minValue, float maxValue) : min(minValue), max(maxValue) {}

  float length() const;

  // min + clamp01(t) * (max - min).
  float Lerp(float t) const;
  // (value - min) / (max - min), unclamped; equal bounds give an infinity or NaN.
  float UnLerp(float value) const;
  // Uniform over [min, max], both ends included, from the engine's global generator.
  float Random() const;
  // min below min, otherwise max above max; with min > max the first test wins.
  float Clamp(float value) const;
  // min <= value <= max; always false when min > max.
  bool IsInRange(float value) const { return min <= value && value <= max; }

  friend constexpr bool operator==(const RangeFloat&, const RangeFloat&) = default;
};

}  // namespace Zarn::Core
