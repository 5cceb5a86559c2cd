#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/bounds.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"
#include "toolkit/splines/cubic_poly.h"
#include "toolkit/splines/spline_point.h"
#include "toolkit/splines/zarn_edge.h"

namespace engine {
class Matrix4x4;
class Transform;
}  // namespace engine

namespace Zarn::Splines::Core {

// One cubic Bezier segment of a spline: start point, start handle end, end handle end, end
// point, the texture coordinates of both ends, the box around the four control points and the
// detail it is drawn at. A plain value: nothing here allocates, and the sampling functions append
// to lists the caller owns (and keeps, so geometry can be rebuilt every frame without allocating).
//
// A handle is absent when its end lies on its point (engine vector equality); a segment with
// both handles absent is straight and is evaluated as a line.
class BezierCurve {
 public:
  // The eps the crossing functions use by default.
  static constexpr float kCrossEpsilon = 0.00001f;

  constexpr BezierCurve() = default;
  BezierCurve(std::int32_t detail, engine::Vec3 point1, engine::Vec3 point2, engine::Vec3 point3,
              engine::Vec3 point4);
  BezierCurve(std::int32_t detail, engine::Vec3 point1, engine::Vec3 point2, engine::Vec3 point3,
              engine::Vec3 point4, engine::Vec2 uv1, engine::Vec2 uv2);

  engine::Vec3 pointBase1() const { return _point1; }
  engine::Vec3 pointBase2() const { return _point4; }
  const engine::Bounds& bounds() const { return _bounds; }
  std::int32_t originDetail() const { return _detail; }

  bool isStraight() const { return _straight; }

  // Evaluation at the local parameter u, clamped to [0, 1] unless said otherwise.
  engine::Vec3 Position(float u) const;
  // Not unit length: a third of the derivative when both handles are present; point4 − point1
  // for every u on a straight segment.
  engine::Vec3 Tangent(float u) const;
  // Tangent × upVector made unit length (zero when 1e-5 or shorter).
  engine::Vec3 Normal(float u, engine::Vec3 upVector) const;
  ZarnSplinePointInfo GetPoint(float u) const { return {Position(u), Tangent(u)}; }
  engine::Vec2 TextureCoord(float u) const { return engine::Vec2::Lerp(_uv1, _uv2, u); }
  // p in the frame at u: x along the normal, y along the up vector, z along the tangent (each
  // unit length). TransformPoint adds the position at u; TransformNormal does not.
  engine::Vec3 TransformPoint(engine::Vec3 p, float u, engine::Vec3 upVector) const;
  engine::Vec3 TransformNormal(engine::Vec3 p, float u, engine::Vec3 upVector) const;

  // Power-basis coefficients: position(u) = P0 u³ + P1 u² + P2 u + P3.
  engine::Vec3 P0() const;
  engine::Vec3 P1() const;
  engine::Vec3 P2() const;
  engine::Vec3 P3() const;
  CubicPoly PolyX() const;
  CubicPoly PolyY() const;
  CubicPoly PolyZ() const;

  // Sampling. Each appends and never clears. A detail below 1 appends nothing.
  // detail + 1 positions at u = i / detail.
  void GetPoints(std::vector<engine::Vec3>& resultPoints, std::int32_t detail) const;
  // detail + 1 positions with their tangents at u = i / detail.
  void GetPoints(std::vector<ZarnSplinePointInfo>& resultPoints, std::int32_t detail) const;
  // From startU to finishU: n = trunc((finishU − startU) × detail), at least 1, gives n + 1
  // positions, so a range always yields both its end points (a detail below 1 yields just those).
  // A span wider than 64 is counted as 64.
  void GetPoints(std::vector<engine::Vec3>& resultPoints, float startU, float finishU,
                 std::int32_t detail) const;
  // detail + 1 positions pushed along Normal(u, upVector) by an offset running from offset0 at
  // the start to offset1 at the end.
  void GetPoints(std::vector<engine::Vec3>& resultPoints, engine::Vec3 upVector, float offset0,
                 float offset1, std::int32_t detail) const;
  // detail edges between the positions at i / detail and (i + 1) / detail.
  void GetEdges(std::vector<ZarnEdge>& resultEdges, std::int32_t detail) const;

  // Derived segments with the same detail and a recomputed box.
  // The same curve run backwards: Reverse().Position(u) == Position(1 − u).
  BezierCurve Reverse() const;
  // Control points from the transform's local space to world space (and back).
  BezierCurve Transform(const engine::Transform& splineTransform) const;
  BezierCurve InverseTransform(const engine::Transform& splineTransform) const;
  BezierCurve Transform(const engine::Matrix4x4& matrix) const;

  // Nearest point: the u of the segment point nearest to pos, found by halving the interval
  // until it is narrower than threshold. A straight segment is projected over its whole length
  // whatever the range; otherwise the result is not clamped (Position clamps it).
  float Projection(engine::Vec3 pos, float threshold) const;
  float Projection(engine::Vec3 pos, float minU, float maxU, float threshold) const;
  // The halving search itself, as a loop and recursively; both give the same result.
  float ClosestSearchLoop(engine::Vec3 pos, float beginT, float endT, float threshold) const;
  float ClosestSearch(engine::Vec3 pos, float beginT, float endT, float threshold) const;

  // Clears result and fills it with the parameters at which the segment's x (y, z) equals the
  // value. Roots outside [0, 1] are kept; callers filter them.
  void CrossX(float x, std::vector<float>& result, float eps = kCrossEpsilon) const;
  void CrossY(float y, std::vector<float>& result, float eps = kCrossEpsilon) const;
  void CrossZ(float z, std::vector<float>& result, float eps = kCrossEpsilon) const;
  // Appends the roots of poly − plane, each distinct root once.
  static void AddCross(const CubicPoly& poly, float plane, std::vector<float>& result, float eps);

 private:
  CubicPoly Poly(float engine::Vec3::*axis) const;
  void Cross(float engine::Vec3::*axis, float value, std::vector<float>& result, float eps) const;

  engine::Vec2 _uv1;
  engine::Vec2 _uv2;
  engine::Vec3 _point1;
  engine::Vec3 _point2;
  engine::Vec3 _point3;
  engine::Vec3 _point4;
  engine::Bounds _bounds;
  std::int32_t _detail = 0;
  bool _straight = true;  // kept with the points: every evaluation asks
};

}  // namespace Zarn::Splines::Core
