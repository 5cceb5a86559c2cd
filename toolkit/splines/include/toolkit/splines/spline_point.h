#pragma once

#include <cstdint>
#include <string_view>

#include "engine/math/vec2.h"
#include "engine/math/vec3.h"

namespace engine {
class Matrix4x4;
class Transform;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Zarn::Splines::Core {

// How the handles of a spline point are made. Values outside the list behave as None.
enum class ZarnSplinePointType : std::int32_t {
  None = 0,
  Line = 1,
  Spline = 2,          // handles along the line from the previous to the next point
  SymmetryBezier = 3,  // nextDirection, mirrored for the handle entering the point
  FreeBezier = 4,      // nextDirection and prevDirection as authored
};

// One authored point of a spline. The directions are handle offsets from the position; the
// widths scale a sideways offset on the left and on the right side.
struct ZarnSplinePoint {
  static constexpr std::string_view kTypeName = "Zarn.Splines.ZarnSplinePoint";
  static void Describe(engine::TypeBuilder<ZarnSplinePoint>& b);

  engine::Vec3 position;
  engine::Vec2 uv;
  engine::Vec3 nextDirection;
  engine::Vec3 prevDirection;
  float widthLeft = 1.0f;
  float widthRight = 1.0f;
  ZarnSplinePointType type = ZarnSplinePointType::None;

  // A copy in the world space of `transform`: the position and both handle ends are transformed,
  // so handles follow rotation and scale. Texture coordinate, widths and type are kept.
  ZarnSplinePoint Transform(const engine::Transform& transform) const;
  // The same with the transform's local-to-world matrix, for callers that move many points.
  ZarnSplinePoint Transform(const engine::Matrix4x4& localToWorld) const;
};

// A sample of a spline: where it is and which way it runs (the tangent is not unit length).
struct ZarnSplinePointInfo {
  engine::Vec3 position;
  engine::Vec3 tangent;

  constexpr ZarnSplinePointInfo() = default;
  constexpr ZarnSplinePointInfo(engine::Vec3 positionValue, engine::Vec3 tangentValue)
      : position(positionValue), tangent(tangentValue) {}

  static float Distance(const ZarnSplinePointInfo& a, const ZarnSplinePointInfo& b) {
    return engine::Vec3::Distance(a.position, b.position);
  }
  // u is clamped to [0, 1]; position and tangent are interpolated linearly.
  static ZarnSplinePointInfo Lerp(const ZarnSplinePointInfo& a, const ZarnSplinePointInfo& b,
                                  float u) {
    return {engine::Vec3::Lerp(a.position, b.position, u),
            engine::Vec3::Lerp(a.tangent, b.tangent, u)};
  }
};

// A place on a spline: the segment and the parameter within it.
struct SplineLocation {
  std::int32_t index = 0;
  float u = 0.0f;

  friend constexpr bool operator==(const SplineLocation&, const SplineLocation&) = default;
};

}  // namespace Zarn::Splines::Core
