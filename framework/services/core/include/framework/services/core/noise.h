#pragma once

#include <cstdint>
#include <string_view>

#include "framework/services/core/range_float.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Zarn::Core {

// Smooth variation over a parameter: Perlin noise sampled along the diagonal x = y, mapped onto
// a range. With the defaults the result lies in 0.9..1.1.
class Noise {
 public:
  static constexpr std::string_view kTypeName = "Zarn.Core.Noise";
  static void Describe(engine::TypeBuilder<Noise>& b);

  float GetNoiseValue(float u) const;

  float _scale = 1.0f;
  RangeFloat _range{0.9f, 1.1f};
};

// Smoothly varying index in 0..count-1. A count of 0 gives -1 (the lower bound is applied last).
class NoiseIndex {
 public:
  static constexpr std::string_view kTypeName = "Zarn.Core.NoiseIndex";
  static void Describe(engine::TypeBuilder<NoiseIndex>& b);

  std::int32_t GetNoiseValue(float u, std::int32_t count) const;
  static std::int32_t GetNoiseValue(float u, float scale, std::int32_t count);

  float _scale = 1.0f;
};

}  // namespace Zarn::Core
