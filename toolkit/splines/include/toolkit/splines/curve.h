#pragma once

#include "engine/math/mathf.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"

// Quadratic and cubic Bezier curves and the cardinal spline, evaluated straight from their control
// points. The Bezier forms clamp u to [0, 1]; the cardinal spline does not.
namespace Zarn::Splines::Core {

namespace Curve {

// The quadratic Bezier curve: lerp(lerp(p0, p1, u), lerp(p1, p2, u), u).
inline float Conic(float p0, float p1, float p2, float u) {
  u = engine::Mathf::Clamp01(u);
  return engine::Mathf::LerpUnclamped(engine::Mathf::LerpUnclamped(p0, p1, u),
                                      engine::Mathf::LerpUnclamped(p1, p2, u), u);
}
inline engine::Vec2 Conic(engine::Vec2 p0, engine::Vec2 p1, engine::Vec2 p2, float u) {
  u = engine::Mathf::Clamp01(u);
  return engine::Vec2::LerpUnclamped(engine::Vec2::LerpUnclamped(p0, p1, u),
                                     engine::Vec2::LerpUnclamped(p1, p2, u), u);
}
inline engine::Vec3 Conic(engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2, float u) {
  u = engine::Mathf::Clamp01(u);
  return engine::Vec3::LerpUnclamped(engine::Vec3::LerpUnclamped(p0, p1, u),
                                     engine::Vec3::LerpUnclamped(p1, p2, u), u);
}
// Half the derivative of the quadratic curve.
inline engine::Vec3 ConicTangent(engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2, float u) {
  u = engine::Mathf::Clamp01(u);
  return engine::Vec3::LerpUnclamped(p1, p2, u) - engine::Vec3::LerpUnclamped(p0, p1, u);
}

// The cubic Bezier curve by repeated linear interpolation.
inline engine::Vec2 Cubic(engine::Vec2 p0, engine::Vec2 p1, engine::Vec2 p2, engine::Vec2 p3,
                          float u) {
  u = engine::Mathf::Clamp01(u);
  return Conic(engine::Vec2::LerpUnclamped(p0, p1, u), engine::Vec2::LerpUnclamped(p1, p2, u),
               engine::Vec2::LerpUnclamped(p2, p3, u), u);
}
inline engine::Vec3 Cubic(engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2, engine::Vec3 p3,
                          float u) {
  u = engine::Mathf::Clamp01(u);
  return Conic(engine::Vec3::LerpUnclamped(p0, p1, u), engine::Vec3::LerpUnclamped(p1, p2, u),
               engine::Vec3::LerpUnclamped(p2, p3, u), u);
}
// A third of the derivative of the cubic curve.
inline engine::Vec3 CubicTangent(engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2, engine::Vec3 p3,
                                 float u) {
  u = engine::Mathf::Clamp01(u);
  return ConicTangent(engine::Vec3::LerpUnclamped(p0, p1, u),
                      engine::Vec3::LerpUnclamped(p1, p2, u),
                      engine::Vec3::LerpUnclamped(p2, p3, u), u);
}

// The cardinal spline segment from p2 to p3 with tension weight w (0.5: Catmull-Rom).
inline float Spline(float p1, float p2, float p3, float p4, float u, float w) {
  const float u2 = u * u;
  const float u3 = u2 * u;
  return p1 * (2.0f * w * u2 - w * u3 - w * u) + p2 * (1.0f + (w - 3.0f) * u2 + (2.0f - w) * u3) +
         p3 * (w * u + (3.0f - 2.0f * w) * u2 + (w - 2.0f) * u3) + p4 * (w * u3 - w * u2);
}
inline engine::Vec3 Spline(engine::Vec3 p1, engine::Vec3 p2, engine::Vec3 p3, engine::Vec3 p4,
                           float u, float w) {
  return {Spline(p1.x, p2.x, p3.x, p4.x, u, w), Spline(p1.y, p2.y, p3.y, p4.y, u, w),
          Spline(p1.z, p2.z, p3.z, p4.z, u, w)};
}

}  // namespace Curve

// The same Bezier formulas under a second name.
namespace ZarnCurve {

inline float Conic(float p0, float p1, float p2, float u) { return Curve::Conic(p0, p1, p2, u); }
inline engine::Vec2 Conic(engine::Vec2 p0, engine::Vec2 p1, engine::Vec2 p2, float u) {
  return Curve::Conic(p0, p1, p2, u);
}
inline engine::Vec3 Conic(engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2, float u) {
  return Curve::Conic(p0, p1, p2, u);
}
inline engine::Vec2 Cubic(engine::Vec2 p0, engine::Vec2 p1, engine::Vec2 p2, engine::Vec2 p3,
                          float u) {
  return Curve::Cubic(p0, p1, p2, p3, u);
}
inline engine::Vec3 Cubic(engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2, engine::Vec3 p3,
                          float u) {
  return Curve::Cubic(p0, p1, p2, p3, u);
}

}  // namespace ZarnCurve

}  // namespace Zarn::Splines::Core
