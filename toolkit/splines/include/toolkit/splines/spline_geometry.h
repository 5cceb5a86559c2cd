#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/vec3.h"
#include "framework/services/core/range_float.h"
#include "toolkit/splines/bezier_curve.h"
#include "toolkit/splines/bezier_curves_projection.h"
#include "toolkit/splines/spline_point.h"
#include "toolkit/splines/zarn_poly.h"

namespace Zarn::Splines::Core {

// A spline as cubic Bezier segments, queried by a global parameter u that runs from 0 at the
// first point to 1 at the last (or back at the first of a closed spline), spread equally over the
// segments. Segment i runs from point i to point i + 1; neighbours are looked up with GetPoint,
// so the ends of an open spline stand in for their missing neighbours.
//
// Runtime code fills one geometry from a spline component and keeps it: the copy operations
// refill the point list in place. The draw functions clear the list they are given and append to
// it, so a caller that keeps its lists resamples every frame without allocating.
//
// A geometry with fewer than two points has no segment: locations are (0, 0), point queries give
// the first point (or zero when there is none), projections report false and draw lists stay
// empty.
class ZarnSplineGeometry final : public IZarnPoly {
 public:
  // The width of the final interval of the nearest-point searches.
  static constexpr float projectionThreshold = 0.0001f;

  std::vector<ZarnSplinePoint>& points() { return _points; }
  const std::vector<ZarnSplinePoint>& points() const { return _points; }
  void SetLoop(bool loop) { _loop = loop; }
  float tension() const { return _tension; }
  void SetTension(float tension) { _tension = tension; }
  std::int32_t detail() const { return _detail; }
  void SetDetail(std::int32_t detail) { _detail = detail; }

  // The polyline of the point positions.
  engine::Vec3 operator[](std::int32_t i) const override;
  bool loop() const override { return _loop; }
  std::int32_t count() const override { return static_cast<std::int32_t>(_points.size()); }

  // Number of segments: points − 1, plus 1 when closed; 0 below two points.
  std::int32_t segmentCount() const;

  // The point at index, wrapped on a closed spline and clamped to the ends of an open one.
  ZarnSplinePoint GetPoint(std::int32_t index) const;
  // Handle offsets leaving (front) and entering (back) point index, by the point's type.
  engine::Vec3 GetFrontDirection(std::int32_t index) const;
  engine::Vec3 GetBackDirection(std::int32_t index) const;

  // Segment index = min(trunc(u × n), n − 1), truncated toward zero, and the local u, which falls
  // outside [0, 1] when u does (a u below −1/n gives a negative index).
  SplineLocation GetLocation(float u) const;
  float GetLocationU(SplineLocation location) const;

  BezierCurve GetBezierCurveInfo(std::int32_t i) const;
  // The unit sideways direction at point index for a spline seen along upVector; zero at a point
  // without handles.
  engine::Vec3 GetNormal(std::int32_t index, engine::Vec3 upVector) const;
  // Segment i pushed sideways by offset, scaled by the points' widthLeft (offset > 0) or
  // widthRight, with its handles scaled to the new length.
  BezierCurve GetBezierCurveOffsetInfo(std::int32_t i, engine::Vec3 upVector, float offset) const;

  ZarnSplinePointInfo GetPointInfo(float u) const;
  // Clears curves and appends every segment.
  void GetCurves(std::vector<BezierCurve>& curves) const;

  // Sampling, each clearing the list first. Every segment gives detail + 1 samples, so the point
  // two neighbouring segments share occurs twice. A range gives its first segment from its start,
  // whole segments between, and its last segment up to its end, at least two samples each.
  void GetDrawVertices(std::vector<ZarnSplinePointInfo>& vertices, std::int32_t detail) const;
  void GetDrawVertices(std::vector<engine::Vec3>& vertices, std::int32_t detail) const;
  void GetDrawVertices(std::vector<engine::Vec3>& vertices, Zarn::Core::RangeFloat range,
                       std::int32_t detail) const;
  // The same over the segments of GetBezierCurveOffsetInfo.
  void GetDrawOffsetVertices(std::vector<engine::Vec3>& vertices, engine::Vec3 upVector,
                             float offset, std::int32_t detail) const;
  void GetDrawOffsetVertices(std::vector<engine::Vec3>& vertices, engine::Vec3 upVector,
                             Zarn::Core::RangeFloat range, float offset, std::int32_t detail) const;
  // Every segment's samples pushed along its own normal by a constant offset (no widths).
  void GetDrawStableOffsetVertices(std::vector<engine::Vec3>& vertices, engine::Vec3 upVector,
                                   float offset, std::int32_t detail) const;
  // Clears vertices and appends the point positions.
  void GetSplinePoints(std::vector<engine::Vec3>& vertices) const;

  // Nearest point over the whole spline; false when there is no segment. Ties keep the earlier
  // segment.
  bool Projection(engine::Vec3 position, BezierCurvesProjection& projection) const;
  // Nearest point within a window of global u: the window's first segment is searched from the
  // window's start to its end (to 1 when the window ends in the same segment), whole segments in
  // between, and the last from 0 to the window's end. False when the window is empty
  // (max before min) or there is no segment.
  bool Projection(engine::Vec3 position, Zarn::Core::RangeFloat range,
                  BezierCurvesProjection& projection) const;
  // A quick nearest point: the edge of the control polygon nearest to v, evaluated on its
  // segment.
  engine::Vec3 Projection(engine::Vec3 v) const;

  // Inserts point after the edge nearest to position, or appends it.
  void InsertPoint(engine::Vec3 position, const ZarnSplinePoint& point);
  // Authoring: steps the point's type None/Line → Spline → SymmetryBezier → FreeBezier → Line
  // and gives it handles when it has none. An index outside the list is logged and ignored.
  void SwitchType(std::int32_t index);
  static ZarnSplinePointType GetNextType(ZarnSplinePointType type);

 private:
  // The lookups above on a 64-bit index, so neighbours of any segment index stay in range.
  const ZarnSplinePoint& PointAt(std::int64_t index) const;
  engine::Vec3 FrontAt(std::int64_t index) const;
  engine::Vec3 BackAt(std::int64_t index) const;
  engine::Vec3 NormalAt(std::int64_t index, engine::Vec3 upVector) const;
  BezierCurve SegmentAt(std::int64_t i) const;
  BezierCurve OffsetSegmentAt(std::int64_t i, engine::Vec3 upVector, float offset) const;

  // The first segment a window from location `first` to location `last` visits: no more than
  // twice the segment count before `last`, so a window reaching far below 0 cannot run away.
  std::int64_t FirstVisited(std::int32_t first, std::int32_t last) const;
  template <class Vertex, class SegmentFn>
  void SampleSegments(std::vector<Vertex>& vertices, std::int32_t detail,
                      const SegmentFn& segment) const;
  template <class SegmentFn>
  void SampleRange(std::vector<engine::Vec3>& vertices, Zarn::Core::RangeFloat range,
                   std::int32_t detail, const SegmentFn& segment) const;

  std::vector<ZarnSplinePoint> _points;
  bool _loop = false;
  float _tension = 0.25f;
  std::int32_t _detail = 32;
};

}  // namespace Zarn::Splines::Core
