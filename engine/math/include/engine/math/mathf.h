#pragma once

// Scalar helpers with the engine's own rules. Game code leans on the exact
// behaviour of these (which way a half rounds, whether a lerp clamps, what
// counts as "approximately equal"), so each rule is written out here.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <span>

namespace engine::Mathf {

inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
// The smallest positive float (a subnormal), not the machine epsilon.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

// True when a and b differ by less than a millionth of the larger magnitude,
// or by less than 8 * Epsilon near zero.
inline bool Approximately(float a, float b) {
  const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
  return std::fabs(b - a) < tolerance;
}

inline float Abs(float value) { return std::fabs(value); }
inline int Abs(int value) { return value < 0 ? -value : value; }

// Unlike std::clamp these tolerate min > max: the tests run in this order, so
// a value below min gives min and any other value above max gives max.
inline float Clamp(float value, float min, float max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}
inline int Clamp(int value, int min, int max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}
inline float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// 0 when a == b, otherwise clamped to [0, 1].
inline float InverseLerp(float a, float b, float value) {
  return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}

// Moves current towards target by at most maxDelta; a negative maxDelta moves away.
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target - current >= 0.0f ? 1.0f : -1.0f) * maxDelta;
}

// Damped spring towards target. Reads and updates currentVelocity; the result
// never overshoots target.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                 float maxSpeed, float deltaTime);

// Wraps t into [0, length].
inline float Repeat(float t, float length) {
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
// Bounces t between 0 and length.
inline float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}

// Shortest signed difference between two angles in degrees, in (-180, 180].
inline float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}
// Lerp along the shortest way round the circle; t is clamped.
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

// 1 for zero and positive values (also +0 and -0), -1 for negative ones.
inline float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

// Round to the nearest integer, a value exactly halfway going to the even
// neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2). Independent of the FPU rounding mode.
inline float RoundToEven(float value) {
  const float floor = std::floor(value);
  const float fraction = value - floor;  // exact for every float
  if (fraction < 0.5f) return floor;
  if (fraction > 0.5f) return floor + 1.0f;
  return std::fmod(floor, 2.0f) == 0.0f ? floor : floor + 1.0f;
}

// Float to int conversions saturate (NaN gives 0) instead of being undefined
// for values out of range.
inline int ToIntSaturated(float value) {
  if (std::isnan(value)) return 0;
  if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
  if (value >= 2147483648.0f) return std::numeric_limits<int>::max();
  return static_cast<int>(value);
}
inline int RoundToInt(float value) { return ToIntSaturated(RoundToEven(value)); }
inline int FloorToInt(float value) { return ToIntSaturated(std::floor(value)); }
inline int CeilToInt(float value) { return ToIntSaturated(std::ceil(value)); }

inline float Min(float a, float b) { return a < b ? a : b; }
inline float Max(float a, float b) { return a > b ? a : b; }
inline int Min(int a, int b) { return a < b ? a : b; }
inline int Max(int a, int b) { return a > b ? a : b; }
// Over a list; an empty list gives 0.
float Min(std::span<const float> values);
float Max(std::span<const float> values);
int Min(std::span<const int> values);
int Max(std::span<const int> values);
inline float Min(std::initializer_list<float> values) {
  return Min(std::span(values.begin(), values.size()));
}
inline float Max(std::initializer_list<float> values) {
  return Max(std::span(values.begin(), values.size()));
}
inline int Min(std::initializer_list<int> values) {
  return Min(std::span(values.begin(), values.size()));
}
inline int Max(std::initializer_list<int> values) {
  return Max(std::span(values.begin(), values.size()));
}

inline bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }
// Smallest power of two >= value; 0 for values <= 0 and when no int power of
// two is large enough (above 2^30).
int NextPowerOfTwo(int value);

}  // namespace engine::Mathf
