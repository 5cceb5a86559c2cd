/*
 * Samples two-dimensional noise along its diagonal and maps the result into a float range or onto
 * an index.
 */
#include "framework/services/core/noise.h"

#include "engine/math/mathf.h"
#include "perlin_noise.h"

namespace Zarn::Core {
namespace {

std::int32_t ToIndex(float noise, std::int32_t count) {
  // With a count of 4, noise 0.5 gives index 2, while 1.0 gives 4 and is held to 3.
  const std::int32_t i = engine::Mathf::ToIntSaturated(noise * static_cast<float>(count));
  const std::int32_t clampedHigh = i > count - 1 ? count - 1 : i;
  return i < 0 ? 0 : clampedHigh;
}

}  // namespace

float Noise::GetNoiseValue(float u) const {
  const float p = detail::PerlinNoise(_scale * u, _scale * u);
  // Clamping keeps the result between min and max even if the noise strays past 0..1.
  return _range.min + engine::Mathf::Clamp01(p) * (_range.max - _range.min);
}

std::int32_t NoiseIndex::GetNoiseValue(float u, std::int32_t count) const {
  return ToIndex(detail::PerlinNoise(_scale * u, _scale * u), count);
}

std::int32_t NoiseIndex::GetNoiseValue(float u, float scale, std::int32_t count) {
  return ToIndex(detail::PerlinNoise(u * scale, u * scale), count);
}

}  // namespace Zarn::Core
