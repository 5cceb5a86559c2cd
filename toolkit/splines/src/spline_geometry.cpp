/*
 * Turns a list of spline points into cubic Bezier segments and samples, searches and edits them.
 * Segment i runs from point i to point i + 1: PointAt resolves neighbours past the ends, FrontAt
 * and BackAt turn a point's type into handles, and SegmentAt or OffsetSegmentAt builds the curve
 * that the drawing and projection methods use. GetLocation splits a u over the whole spline into a
 * segment and a local u, giving each segment an equal share whatever its length. Segments are
 * built afresh from the points when needed, so an edited point shows in the next call.
 */
#include "toolkit/splines/spline_geometry.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <string>

#include "engine/log/log.h"
#include "engine/math/mathf.h"
#include "nearest_segment.h"

namespace Zarn::Splines::Core {

using engine::Vec3;
using Zarn::Core::RangeFloat;

// Unlike PointAt, this neither wraps nor clamps: at() throws for an index outside the list, and a
// negative one turns into a huge unsigned number and throws too.
Vec3 ZarnSplineGeometry::operator[](std::int32_t i) const {
  return _points.at(static_cast<std::size_t>(i)).position;
}

std::int32_t ZarnSplineGeometry::segmentCount() const {
  if (_points.size() < 2) return 0;
  // 4 points make 3 segments when open and 4 when looped, the last one running from point 3 back
  // to point 0.
  return count() - 1 + (_loop ? 1 : 0);
}

namespace {

// What an empty geometry answers for every point.
const ZarnSplinePoint& NoPoint() {
  static const ZarnSplinePoint none;
  return none;
}

}  // namespace

// Lets callers ask for index - 1 and index + 1 without a check. With 4 points, -1 and 4 give
// points 3 and 0 when looped, while an open spline repeats its end points and gives 0 and 3.
const ZarnSplinePoint& ZarnSplineGeometry::PointAt(std::int64_t index) const {
  const auto size = static_cast<std::int64_t>(_points.size());
  if (size == 0) return NoPoint();
  if (index < 0) return _points[static_cast<std::size_t>(_loop ? size - 1 : 0)];
  if (index >= size) return _points[static_cast<std::size_t>(_loop ? index % size : size - 1)];
  return _points[static_cast<std::size_t>(index)];
}

// The handle is an offset from the point, not a position. A Spline point takes it from its
// neighbours: with those at x = 0 and x = 6 and a tension of 0.25 it is 1.5 long. The default case
// gives zero, which puts the control point on the segment's end itself.
Vec3 ZarnSplineGeometry::FrontAt(std::int64_t index) const {
  const ZarnSplinePoint& point = PointAt(index);
  switch (point.type) {
    case ZarnSplinePointType::Spline:
      return (PointAt(index + 1).position - PointAt(index - 1).position) * _tension;
    case ZarnSplinePointType::SymmetryBezier:
    case ZarnSplinePointType::FreeBezier:
      return point.nextDirection;
    default:
      return Vec3::zero;
  }
}

// Mirrors FrontAt for Spline and SymmetryBezier, so both sides of the point share one tangent;
// FreeBezier reads prevDirection, so its sides can differ.
Vec3 ZarnSplineGeometry::BackAt(std::int64_t index) const {
  const ZarnSplinePoint& point = PointAt(index);
  switch (point.type) {
    case ZarnSplinePointType::Spline:
      return (PointAt(index - 1).position - PointAt(index + 1).position) * _tension;
    case ZarnSplinePointType::SymmetryBezier:
      return -point.nextDirection;
    case ZarnSplinePointType::FreeBezier:
      return point.prevDirection;
    default:
      return Vec3::zero;
  }
}

Vec3 ZarnSplineGeometry::NormalAt(std::int64_t index, Vec3 upVector) const {
  const Vec3 front = Vec3::Cross(FrontAt(index), upVector).normalized();
  // BackAt points backwards along the curve, so the cross product is taken in the other order to
  // make both normals face the same side; at a corner their sum lies between them.
  const Vec3 back = Vec3::Cross(upVector, BackAt(index)).normalized();
  return (front + back).normalized();
}

BezierCurve ZarnSplineGeometry::SegmentAt(std::int64_t i) const {
  const ZarnSplinePoint& start = PointAt(i);
  const ZarnSplinePoint& end = PointAt(i + 1);
  return {_detail,
          start.position,
          start.position + FrontAt(i),
          end.position + BackAt(i + 1),
          end.position,
          start.uv,
          end.uv};
}

BezierCurve ZarnSplineGeometry::OffsetSegmentAt(std::int64_t i, Vec3 upVector, float offset) const {
  const ZarnSplinePoint& start = PointAt(i);
  const ZarnSplinePoint& end = PointAt(i + 1);
  // The sign of offset picks the width and, as it stays in the products below, also the side to
  // which the point moves.
  const float startWidth = offset > 0.0f ? start.widthLeft : start.widthRight;
  const float endWidth = offset > 0.0f ? end.widthLeft : end.widthRight;
  const Vec3 a = start.position + NormalAt(i, upVector) * startWidth * offset;
  const Vec3 d = end.position + NormalAt(i + 1, upVector) * endWidth * offset;
  // The handles grow or shrink with the moved segment; a segment between two equal points (engine
  // vector equality) keeps them as they are.
  const float scale = start.position == end.position
                          ? 1.0f
                          : Vec3::Distance(a, d) / Vec3::Distance(start.position, end.position);
  return {_detail, a, a + FrontAt(i) * scale, d + BackAt(i + 1) * scale, d, start.uv, end.uv};
}

ZarnSplinePoint ZarnSplineGeometry::GetPoint(std::int32_t index) const { return PointAt(index); }
Vec3 ZarnSplineGeometry::GetFrontDirection(std::int32_t index) const { return FrontAt(index); }
Vec3 ZarnSplineGeometry::GetBackDirection(std::int32_t index) const { return BackAt(index); }
Vec3 ZarnSplineGeometry::GetNormal(std::int32_t index, Vec3 upVector) const {
  return NormalAt(index, upVector);
}
BezierCurve ZarnSplineGeometry::GetBezierCurveInfo(std::int32_t i) const { return SegmentAt(i); }
BezierCurve ZarnSplineGeometry::GetBezierCurveOffsetInfo(std::int32_t i, Vec3 upVector,
                                                         float offset) const {
  return OffsetSegmentAt(i, upVector, offset);
}

// With 4 segments, u = 0.625 scales to 2.5 and gives segment 2 at 0.5. The cap on the index makes
// u = 1 the end of segment 3 instead of the start of a segment 4. A u above 1 is not clamped: the
// excess stays in the local u.
SplineLocation ZarnSplineGeometry::GetLocation(float u) const {
  const std::int32_t segments = segmentCount();
  if (segments == 0) return {};
  const float scaled = u * static_cast<float>(segments);
  const std::int32_t index = std::min(engine::Mathf::ToIntSaturated(scaled), segments - 1);
  return {index, scaled - static_cast<float>(index)};
}

float ZarnSplineGeometry::GetLocationU(SplineLocation location) const {
  const std::int32_t segments = segmentCount();
  if (segments == 0) return 0.0f;
  // Undoes GetLocation: segment 2 at 0.5 among 4 segments gives 2.5 / 4 = 0.625.
  return (static_cast<float>(location.index) + location.u) / static_cast<float>(segments);
}

ZarnSplinePointInfo ZarnSplineGeometry::GetPointInfo(float u) const {
  const SplineLocation location = GetLocation(u);
  return SegmentAt(location.index).GetPoint(location.u);
}

void ZarnSplineGeometry::GetCurves(std::vector<BezierCurve>& curves) const {
  curves.clear();
  const std::int32_t segments = segmentCount();
  for (std::int32_t i = 0; i < segments; ++i) curves.push_back(SegmentAt(i));
}

// Bounds the loops over a range that starts far below zero: with 3 segments, last = 1 and first =
// -1000000, the walk starts at 1 - 6 = -5. The sum is done in 64 bits because twice the segment
// count may not fit in 32.
std::int64_t ZarnSplineGeometry::FirstVisited(std::int32_t first, std::int32_t last) const {
  const std::int64_t earliest = std::int64_t{last} - 2 * std::int64_t{segmentCount()};
  return std::max(
      {std::int64_t{first}, earliest, std::int64_t{std::numeric_limits<std::int32_t>::min()}});
}

template <class Vertex, class SegmentFn>
void ZarnSplineGeometry::SampleSegments(std::vector<Vertex>& vertices, std::int32_t detail,
                                        const SegmentFn& segment) const {
  vertices.clear();
  const std::int32_t segments = segmentCount();
  // GetPoints appends, so vertices is emptied once before the loop and not per segment.
  for (std::int32_t i = 0; i < segments; ++i) segment(i).GetPoints(vertices, detail);
}

template <class SegmentFn>
void ZarnSplineGeometry::SampleRange(std::vector<Vec3>& vertices, RangeFloat range,
                                     std::int32_t detail, const SegmentFn& segment) const {
  vertices.clear();
  if (segmentCount() == 0) return;
  const SplineLocation a = GetLocation(range.min);
  const SplineLocation b = GetLocation(range.max);
  if (a.index == b.index) {
    segment(a.index).GetPoints(vertices, a.u, b.u, detail);
    return;
  }
  // With 4 segments, a range of 0.125 to 0.875 takes the second half of segment 0, all of 1 and 2,
  // and the first half of 3.
  segment(a.index).GetPoints(vertices, a.u, 1.0f, detail);
  for (std::int64_t d = FirstVisited(a.index + 1, b.index); d < b.index; ++d) {
    segment(d).GetPoints(vertices, detail);
  }
  segment(b.index).GetPoints(vertices, 0.0f, b.u, detail);
}

void ZarnSplineGeometry::GetDrawVertices(std::vector<ZarnSplinePointInfo>& vertices,
                                         std::int32_t detail) const {
  SampleSegments(vertices, detail, [this](std::int64_t i) { return SegmentAt(i); });
}

void ZarnSplineGeometry::GetDrawVertices(std::vector<Vec3>& vertices, std::int32_t detail) const {
  SampleSegments(vertices, detail, [this](std::int64_t i) { return SegmentAt(i); });
}

void ZarnSplineGeometry::GetDrawVertices(std::vector<Vec3>& vertices, RangeFloat range,
                                         std::int32_t detail) const {
  SampleRange(vertices, range, detail, [this](std::int64_t i) { return SegmentAt(i); });
}

void ZarnSplineGeometry::GetDrawOffsetVertices(std::vector<Vec3>& vertices, Vec3 upVector,
                                               float offset, std::int32_t detail) const {
  SampleSegments(vertices, detail, [this, upVector, offset](std::int64_t i) {
    return OffsetSegmentAt(i, upVector, offset);
  });
}

void ZarnSplineGeometry::GetDrawOffsetVertices(std::vector<Vec3>& vertices, Vec3 upVector,
                                               RangeFloat range, float offset,
                                               std::int32_t detail) const {
  SampleRange(vertices, range, detail, [this, upVector, offset](std::int64_t i) {
    return OffsetSegmentAt(i, upVector, offset);
  });
}

void ZarnSplineGeometry::GetDrawStableOffsetVertices(std::vector<Vec3>& vertices, Vec3 upVector,
                                                     float offset, std::int32_t detail) const {
  vertices.clear();
  const std::int32_t segments = segmentCount();
  for (std::int32_t i = 0; i < segments; ++i) {
    // Offsets the samples of the unmoved segment, where OffsetSegmentAt first moves the end points
    // and then builds a new curve. The points' widths play no part here, since the curve does not
    // carry them.
    SegmentAt(i).GetPoints(vertices, upVector, offset, offset, detail);
  }
}

void ZarnSplineGeometry::GetSplinePoints(std::vector<Vec3>& vertices) const {
  vertices.clear();
  for (const ZarnSplinePoint& point : _points) vertices.push_back(point.position);
}

bool ZarnSplineGeometry::Projection(Vec3 position, BezierCurvesProjection& projection) const {
  detail::NearestSegment nearest(projection);
  const std::int32_t segments = segmentCount();
  for (std::int32_t d = 0; d < segments; ++d) {
    nearest.Consider(SegmentAt(d), d, position, [position](const BezierCurve& curve) {
      return curve.Projection(position, projectionThreshold);
    });
  }
  return nearest.searched();
}

bool ZarnSplineGeometry::Projection(Vec3 position, RangeFloat range,
                                    BezierCurvesProjection& projection) const {
  // Its constructor resets projection, so it stands before the early returns: a false result
  // leaves no hit of an earlier call behind.
  detail::NearestSegment nearest(projection);
  if (segmentCount() == 0) return false;
  const SplineLocation a = GetLocation(range.min);
  const SplineLocation b = GetLocation(range.max);
  if (b.index < a.index) return false;
  for (std::int64_t d = FirstVisited(a.index, b.index); d <= b.index; ++d) {
    const float minU = d == a.index ? a.u : 0.0f;
    const float maxU = d == b.index && d > a.index ? b.u : 1.0f;
    nearest.Consider(SegmentAt(d), d, position, [position, minU, maxU](const BezierCurve& curve) {
      return curve.Projection(position, minU, maxU, projectionThreshold);
    });
  }
  return nearest.searched();
}

Vec3 ZarnSplineGeometry::Projection(Vec3 v) const {
  float edgeU = 0.0f;
  Vec3 nearest;
  const std::int32_t edge = ZarnPolyExtension::GetProjectionEdgeIndex(*this, v, edgeU, nearest);
  // The u found for the edge is applied to the curve as it is, so the result lies on the curve but
  // need not be its nearest point; the other overloads search the curves themselves.
  return SegmentAt(edge).Position(edgeU);
}

// position only chooses the edge; point is stored as given. With 4 points, edge 1 puts the new
// point at index 2, and the closing edge 3 appends it.
void ZarnSplineGeometry::InsertPoint(Vec3 position, const ZarnSplinePoint& point) {
  const std::int32_t edge = ZarnPolyExtension::GetProjectionEdgeIndex(*this, position);
  if (edge + 1 < count()) {
    _points.insert(_points.begin() + edge + 1, point);
  } else {
    _points.push_back(point);
  }
}

// Line, Spline, SymmetryBezier and FreeBezier form a ring; None enters it as Line does, and an
// unknown value becomes None.
ZarnSplinePointType ZarnSplineGeometry::GetNextType(ZarnSplinePointType type) {
  switch (type) {
    case ZarnSplinePointType::None:
    case ZarnSplinePointType::Line:
      return ZarnSplinePointType::Spline;
    case ZarnSplinePointType::Spline:
      return ZarnSplinePointType::SymmetryBezier;
    case ZarnSplinePointType::SymmetryBezier:
      return ZarnSplinePointType::FreeBezier;
    case ZarnSplinePointType::FreeBezier:
      return ZarnSplinePointType::Line;
    default:
      return ZarnSplinePointType::None;
  }
}

void ZarnSplineGeometry::SwitchType(std::int32_t index) {
  if (index < 0 || index >= count()) {
    engine::Log::Error("ZarnSplineGeometry.SwitchType: point " + std::to_string(index) +
                       " is not one of the spline's " + std::to_string(count()) + " points");
    return;
  }
  ZarnSplinePoint point = _points[static_cast<std::size_t>(index)];
  // Zero handles are filled before the type changes, by the formula FrontAt uses for a Spline
  // point, so such a point keeps its shape on turning into SymmetryBezier. Handles already set are
  // kept. nextDirection comes first because prevDirection mirrors it.
  if (point.nextDirection == Vec3::zero) {
    point.nextDirection = (PointAt(index + 1).position - PointAt(index - 1).position) * _tension;
  }
  if (point.prevDirection == Vec3::zero) point.prevDirection = -point.nextDirection;
  point.type = GetNextType(point.type);
  _points[static_cast<std::size_t>(index)] = point;
}

}  // namespace Zarn::Splines::Core
