/*
 * Gives GoogleTest readable output for vectors and colors, and a comparison with a tolerance that
 * reports both values when it fails.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"

namespace engine {

// GoogleTest finds PrintTo through the namespace of the argument's type, so these overloads have
// to stay in engine.
inline void PrintTo(const Vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const Vec3& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(const Color& c, std::ostream* os) {
  *os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

}  // namespace engine

namespace ZarnGeometry::testing {

inline ::testing::AssertionResult Near(engine::Vec3 actual, engine::Vec3 expected,
                                       float tolerance = 1e-5f) {
  // Each component is checked on its own, with the tolerance itself still allowed. A NaN fails,
  // since comparing it is false.
  if (std::fabs(actual.x - expected.x) <= tolerance &&
      std::fabs(actual.y - expected.y) <= tolerance &&
      std::fabs(actual.z - expected.z) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within "
         << tolerance << " of (" << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

inline ::testing::AssertionResult Near(engine::Vec2 actual, engine::Vec2 expected,
                                       float tolerance = 1e-5f) {
  // Both sides are widened the same way, so only x and y decide.
  return Near(engine::Vec3(actual), engine::Vec3(expected), tolerance);
}

}  // namespace ZarnGeometry::testing
