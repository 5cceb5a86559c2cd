/*
 * Evaluates, samples, searches and intersects one cubic curve segment given by two end points and
 * two handles. The constructor derives the bounds and the straight flag from the four points, so
 * reversing or transforming builds a new segment instead of editing this one. Position and Tangent
 * carry the sampling, offset and nearest-point code, while plane crossings go through polynomial
 * coefficients of a single axis. Segments whose handles sit on their end points take separate
 * linear paths, so u stays proportional to distance along them.
 */
#include "toolkit/splines/bezier_curve.h"

#include <cmath>
#include <cstdint>

#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/matrix4x4.h"
#include "toolkit/splines/zarn_range.h"

namespace Zarn::Splines::Core {

using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kMaxSampledSpan = 64.0f;

Vec3 Mix(Vec3 a, Vec3 b, float u) { return Vec3::LerpUnclamped(a, b, u); }

// i / detail as the sampling parameter.
float SampleU(std::int64_t i, std::int32_t detail) {
  // The same integer is converted on both sides when i equals detail, so the last sample is
  // precisely u = 1. Callers keep detail above zero, which the division relies on.
  return static_cast<float>(i) / static_cast<float>(detail);
}

}  // namespace

BezierCurve::BezierCurve(std::int32_t detail, Vec3 point1, Vec3 point2, Vec3 point3, Vec3 point4)
    : BezierCurve(detail, point1, point2, point3, point4, Vec2::zero, Vec2::zero) {}

BezierCurve::BezierCurve(std::int32_t detail, Vec3 point1, Vec3 point2, Vec3 point3, Vec3 point4,
                         Vec2 uv1, Vec2 uv2)
    : _uv1(uv1),
      _uv2(uv2),
      _point1(point1),
      _point2(point2),
      _point3(point3),
      _point4(point4),
      _bounds(point1, Vec3::zero),
      _detail(detail),
      _straight(point2 == point1 && point3 == point4) {
  // The handles are included because a cubic stays within the hull of its four points. The box can
  // therefore be larger than the curve, but no part of the curve leaves it, which the early exit
  // in Cross depends on.
  _bounds.Encapsulate(point2);
  _bounds.Encapsulate(point3);
  _bounds.Encapsulate(point4);
}

Vec3 BezierCurve::Position(float u) const {
  u = engine::Mathf::Clamp01(u);
  // The cubic form would ease in and out here: for ends 0 and 1 it gives 0.15625 at u = 0.25,
  // where this line gives 0.25.
  if (isStraight()) return _point1 + (_point4 - _point1) * u;
  const Vec3 a = Mix(_point1, _point2, u);
  const Vec3 b = Mix(_point2, _point3, u);
  const Vec3 c = Mix(_point3, _point4, u);
  return Mix(Mix(a, b, u), Mix(b, c, u), u);
}

// Takes the difference of the last two interpolation points that Position would blend, which is a
// third of the derivative. For points 0, 1, 2, 3 on an axis that is 1, while the straight case
// returns the whole chord, so lengths are not comparable between the cases.
Vec3 BezierCurve::Tangent(float u) const {
  const bool startHandle = !(_point2 == _point1);
  const bool endHandle = !(_point3 == _point4);
  if (!startHandle && !endHandle) return _point4 - _point1;
  u = engine::Mathf::Clamp01(u);
  // With the start handle on the start point the cubic's derivative vanishes at u = 0. Dropping
  // that handle and using the quadratic through the other three points gives point3 - point1
  // there, a usable direction. The next line does the same for the end.
  if (!startHandle) return Mix(_point3, _point4, u) - Mix(_point1, _point3, u);
  if (!endHandle) return Mix(_point2, _point4, u) - Mix(_point1, _point2, u);
  const Vec3 a = Mix(_point1, _point2, u);
  const Vec3 b = Mix(_point2, _point3, u);
  const Vec3 c = Mix(_point3, _point4, u);
  return Mix(b, c, u) - Mix(a, b, u);
}

Vec3 BezierCurve::Normal(float u, Vec3 upVector) const {
  return Vec3::Cross(Tangent(u), upVector).normalized();
}

// Reads p as sideways, up and forward amounts in a frame at u. Up is used as given, not made
// perpendicular to the tangent, so the axes are square to each other only when upVector already
// is.
Vec3 BezierCurve::TransformNormal(Vec3 p, float u, Vec3 upVector) const {
  const Vec3 up = upVector.normalized();
  const Vec3 tangent = Tangent(u).normalized();
  const Vec3 normal = Normal(u, up).normalized();
  return normal * p.x + up * p.y + tangent * p.z;
}

Vec3 BezierCurve::TransformPoint(Vec3 p, float u, Vec3 upVector) const {
  return TransformNormal(p, u, upVector) + Position(u);
}

Vec3 BezierCurve::P0() const { return -_point1 + 3.0f * _point2 - 3.0f * _point3 + _point4; }
Vec3 BezierCurve::P1() const { return 3.0f * _point1 - 6.0f * _point2 + 3.0f * _point3; }
Vec3 BezierCurve::P2() const { return 3.0f * _point2 - 3.0f * _point1; }
Vec3 BezierCurve::P3() const { return _point1; }

CubicPoly BezierCurve::Poly(float Vec3::*axis) const {
  return {P0().*axis, P1().*axis, P2().*axis, P3().*axis};
}
CubicPoly BezierCurve::PolyX() const { return Poly(&Vec3::x); }
CubicPoly BezierCurve::PolyY() const { return Poly(&Vec3::y); }
CubicPoly BezierCurve::PolyZ() const { return Poly(&Vec3::z); }

// Appends detail + 1 points, both ends included, and nothing for a detail of zero or below. The
// 64-bit counter keeps i <= detail from overflowing at the largest detail.
void BezierCurve::GetPoints(std::vector<Vec3>& resultPoints, std::int32_t detail) const {
  for (std::int64_t i = 0; detail > 0 && i <= detail; ++i) {
    resultPoints.push_back(Position(SampleU(i, detail)));
  }
}

void BezierCurve::GetPoints(std::vector<ZarnSplinePointInfo>& resultPoints,
                            std::int32_t detail) const {
  for (std::int64_t i = 0; detail > 0 && i <= detail; ++i) {
    resultPoints.push_back(GetPoint(SampleU(i, detail)));
  }
}

void BezierCurve::GetPoints(std::vector<Vec3>& resultPoints, float startU, float finishU,
                            std::int32_t detail) const {
  const float span = finishU - startU;
  // Samples beyond the segment's ends all sit on an end point: a span far outside [0, 1] is
  // counted as kMaxSampledSpan at most, so it cannot grow the list without bound.
  const float countedSpan = span > kMaxSampledSpan ? kMaxSampledSpan : span;
  // Detail counts steps for a whole segment, so a part gets its share: 0.25 to 0.75 at detail 32
  // makes 16 steps and 17 points. Short or backward spans fall to one step, leaving just the two
  // ends.
  std::int32_t count = engine::Mathf::ToIntSaturated(countedSpan * static_cast<float>(detail));
  if (count < 2) count = 1;
  for (std::int64_t i = 0; i <= count; ++i) {
    resultPoints.push_back(Position(startU + span * engine::Mathf::Clamp01(SampleU(i, count))));
  }
}

// The sideways offset blends from offset0 at the start to offset1 at the end, so the line can
// taper.
void BezierCurve::GetPoints(std::vector<Vec3>& resultPoints, Vec3 upVector, float offset0,
                            float offset1, std::int32_t detail) const {
  for (std::int64_t i = 0; detail > 0 && i <= detail; ++i) {
    const float u = SampleU(i, detail);
    resultPoints.push_back(Position(u) + Normal(u, upVector) * (offset0 + (offset1 - offset0) * u));
  }
}

// Neighbouring edges compute their shared point from the same parameter, so they join without a
// gap.
void BezierCurve::GetEdges(std::vector<ZarnEdge>& resultEdges, std::int32_t detail) const {
  for (std::int64_t i = 0; i < detail; ++i) {
    resultEdges.emplace_back(Position(SampleU(i, detail)), Position(SampleU(i + 1, detail)));
  }
}

// The texture coordinates swap along with the points, so each end keeps its own.
BezierCurve BezierCurve::Reverse() const {
  return {_detail, _point4, _point3, _point2, _point1, _uv2, _uv1};
}

BezierCurve BezierCurve::Transform(const engine::Matrix4x4& matrix) const {
  return {_detail,
          matrix.MultiplyPoint3x4(_point1),
          matrix.MultiplyPoint3x4(_point2),
          matrix.MultiplyPoint3x4(_point3),
          matrix.MultiplyPoint3x4(_point4),
          _uv1,
          _uv2};
}

BezierCurve BezierCurve::Transform(const engine::Transform& splineTransform) const {
  return Transform(splineTransform.localToWorldMatrix());
}

BezierCurve BezierCurve::InverseTransform(const engine::Transform& splineTransform) const {
  return Transform(splineTransform.worldToLocalMatrix());
}

float BezierCurve::Projection(Vec3 pos, float threshold) const {
  return Projection(pos, 0.0f, 1.0f, threshold);
}

float BezierCurve::Projection(Vec3 pos, float minU, float maxU, float threshold) const {
  if (isStraight()) return ZarnEdge::ClampedProjection(_point1, _point4, pos);
  return ClosestSearchLoop(pos, minU, maxU, threshold);
}

namespace {

// The last step of the halving search: the end of the final interval nearer to pos. Equal end
// positions give the upper end.
float NearerEnd(Vec3 a, Vec3 b, Vec3 pos, float beginT, float endT) {
  // Projection returns 0 for an edge of zero length, which would pick the lower end without this
  // test.
  if ((b - a).sqrMagnitude() == 0.0f) return endT;
  return ZarnEdge::Projection(a, b, pos) < 0.5f ? beginT : endT;
}

// Halving stops early once the interval is too narrow for floats to split (a threshold of zero or
// below would otherwise never be reached).
bool CanHalve(float beginT, float mid, float endT) { return mid > beginT && mid < endT; }

}  // namespace

// Compares the points at the quarter marks and keeps the half with the nearer one; a tie keeps the
// upper half. From 0 to 1 with threshold 0.01 this takes seven halvings. A discarded half is not
// revisited, so on a curve that bends back the result can be a local nearest point.
float BezierCurve::ClosestSearchLoop(Vec3 pos, float beginT, float endT, float threshold) const {
  while (endT - beginT >= threshold) {
    const float mid = (beginT + endT) / 2.0f;
    if (!CanHalve(beginT, mid, endT)) break;
    const float lowerQuarter = (beginT + mid) / 2.0f;
    const float upperQuarter = (mid + endT) / 2.0f;
    if ((Position(upperQuarter) - pos).sqrMagnitude() >
        (Position(lowerQuarter) - pos).sqrMagnitude()) {
      endT = mid;
    } else {
      beginT = mid;
    }
  }
  return NearerEnd(Position(beginT), Position(endT), pos, beginT, endT);
}

// The recursive form of the loop above, with one call per halving and the same choices.
float BezierCurve::ClosestSearch(Vec3 pos, float beginT, float endT, float threshold) const {
  const float mid = (beginT + endT) / 2.0f;
  if (!(endT - beginT >= threshold) || !CanHalve(beginT, mid, endT)) {
    return NearerEnd(Position(beginT), Position(endT), pos, beginT, endT);
  }
  const float lowerQuarter = (beginT + mid) / 2.0f;
  const float upperQuarter = (mid + endT) / 2.0f;
  if ((Position(upperQuarter) - pos).sqrMagnitude() >
      (Position(lowerQuarter) - pos).sqrMagnitude()) {
    return ClosestSearch(pos, beginT, mid, threshold);
  }
  return ClosestSearch(pos, mid, endT, threshold);
}

// Replaces the contents of result with the parameters where the axis equals value. Passing the
// bounds test does not promise a crossing: values 0, 1, 1, 0 span 0 to 1, yet the curve peaks at
// 0.75 and misses 0.9.
void BezierCurve::Cross(float Vec3::*axis, float value, std::vector<float>& result,
                        float eps) const {
  result.clear();
  const float centre = _bounds.center.*axis;
  const float extent = _bounds.extents.*axis;
  if (!ZarnRange::Include(centre - extent, centre + extent, value)) return;
  if (isStraight()) {
    // A straight segment lying in the plane has no single crossing.
    if (_point4.*axis != _point1.*axis) {
      result.push_back(ZarnRange::Cross(_point1.*axis, _point4.*axis, value));
    }
    return;
  }
  AddCross(Poly(axis), value, result, eps);
}

void BezierCurve::CrossX(float x, std::vector<float>& result, float eps) const {
  Cross(&Vec3::x, x, result, eps);
}
void BezierCurve::CrossY(float y, std::vector<float>& result, float eps) const {
  Cross(&Vec3::y, y, result, eps);
}
void BezierCurve::CrossZ(float z, std::vector<float>& result, float eps) const {
  Cross(&Vec3::z, z, result, eps);
}

// Subtracting the plane from the constant term turns crossings into roots. They are added unsorted
// and are not limited to [0, 1], so a caller that wants only points on the segment has to filter
// them.
void BezierCurve::AddCross(const CubicPoly& poly, float plane, std::vector<float>& result,
                           float eps) {
  CubicPoly shifted = poly - CubicPoly(0.0f, 0.0f, 0.0f, plane);
  // A segment that is quadratic along the axis keeps a rounding residue of the cubic coefficient,
  // and the closed form loses its roots in [0, 1] to it: such a residue is taken as zero.
  const float rest = std::fabs(shifted.b()) + std::fabs(shifted.c()) + std::fabs(shifted.d());
  if (std::fabs(shifted.a()) <= 1e-6f * rest) {
    shifted = CubicPoly(0.0f, shifted.b(), shifted.c(), shifted.d());
  }
  const CubicRoot roots = shifted.Roots();
  if (std::isinf(roots.im())) return;  // a lower-degree polynomial without a real root
  result.push_back(roots.t0());
  // The other two roots count as real only when their imaginary part is below eps. Roots closer
  // than eps merge: 0.2, 0.5, 0.5 adds 0.2 and a single 0.5, so a touching point is not counted
  // twice.
  if (eps > std::fabs(roots.im())) {
    if (std::fabs(roots.t0() - roots.t1()) >= eps) result.push_back(roots.t1());
    if (std::fabs(roots.t0() - roots.t2()) >= eps && std::fabs(roots.t1() - roots.t2()) >= eps) {
      result.push_back(roots.t2());
    }
  }
}

}  // namespace Zarn::Splines::Core
