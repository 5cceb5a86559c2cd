/*
 * Gives GoogleTest readable text for the math types and a per-axis tolerance check. The PrintTo
 * overloads stay in the types' own namespace because GoogleTest finds them by argument-dependent
 * lookup. Near returns an AssertionResult, so EXPECT_TRUE can show both vectors and the tolerance
 * when it fails.
 */
#pragma once

// Readable failure messages for the math value types, and a closeness check for vectors that
// says by how much it missed.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/math/color.h"
#include "engine/math/quat.h"
#include "engine/math/rect.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"
#include "engine/math/vec4.h"

namespace engine {

inline void PrintTo(const Vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const Vec3& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(const Vec4& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
inline void PrintTo(const Quat& q, std::ostream* os) {
  *os << "Quat(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline void PrintTo(const Color& c, std::ostream* os) {
  *os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
// The int conversions make byte channels print as numbers instead of characters.
inline void PrintTo(const Color32& c, std::ostream* os) {
  *os << "RGBA32(" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ", " << int{c.a} << ")";
}
inline void PrintTo(const Rect& r, std::ostream* os) {
  *os << "Rect(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}

}  // namespace engine

namespace engine::testing {

inline ::testing::AssertionResult Near(Vec3 actual, Vec3 expected, float tolerance = 1e-5f) {
  // The limit itself passes. A NaN coordinate fails, since its comparison is false, and so do
  // equal infinities, whose difference is NaN.
  if (std::fabs(actual.x - expected.x) <= tolerance &&
      std::fabs(actual.y - expected.y) <= tolerance &&
      std::fabs(actual.z - expected.z) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within "
         << tolerance << " of (" << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Widening to Vec3 shares one comparison, so a failure prints three coordinates.
inline ::testing::AssertionResult Near(Vec2 actual, Vec2 expected, float tolerance = 1e-5f) {
  return Near(Vec3(actual), Vec3(expected), tolerance);
}

}  // namespace engine::testing
