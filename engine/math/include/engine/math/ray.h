#pragma once

#include "engine/math/vec2.h"
#include "engine/math/vec3.h"

namespace engine {

// A half-line; the direction is normalised on construction.
struct Ray {
  Vec3 origin;
  Vec3 direction = Vec3::forward;

  constexpr Ray() = default;
  Ray(Vec3 originValue, Vec3 directionValue)
      : origin(originValue), direction(directionValue.normalized()) {}

  constexpr Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A 2D half-line; the direction is normalised on construction.
struct Ray2D {
  Vec2 origin;
  Vec2 direction = Vec2::right;

  constexpr Ray2D() = default;
  Ray2D(Vec2 originValue, Vec2 directionValue)
      : origin(originValue), direction(directionValue.normalized()) {}

  constexpr Vec2 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
