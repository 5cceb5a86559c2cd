/*
 * Gathers Bezier curves into one list, copied from a span or read from splines in world space, and
 * answers questions about the whole list: the nearest point, the curves near a position, the edges
 * and the bounds. The queries read curves, and Filter keeps its hits in filtered until its next
 * call. InversTransorm moves the curves but leaves filtered as it was, so Filter has to run again
 * after it.
 */
#include "toolkit/splines/bezier_curves_filter.h"

#include <cstddef>
#include <cstdint>

#include "engine/core/transform.h"
#include "engine/log/log.h"
#include "engine/math/matrix4x4.h"
#include "nearest_segment.h"
#include "toolkit/splines/spline_geometry.h"
#include "toolkit/splines/zarn_spline.h"

namespace Zarn::Splines {

using Core::BezierCurve;
using engine::Vec3;

BezierCurvesFilter::BezierCurvesFilter(std::span<const BezierCurve> source)
    : curves(source.begin(), source.end()) {}

BezierCurvesFilter::BezierCurvesFilter(std::span<const engine::Ref<ZarnSpline>> splines) {
  // Scratch shared by all splines of the loop; GetCurves empties its vector first, so curves of an
  // earlier spline are not added twice.
  Core::ZarnSplineGeometry geometry;
  std::vector<BezierCurve> splineCurves;
  for (const engine::Ref<ZarnSpline>& spline : splines) {
    if (!spline) {
      engine::Log::Error("BezierCurvesFilter: a missing spline is skipped");
      continue;
    }
    spline->CopyToWorld(geometry);
    geometry.GetCurves(splineCurves);
    if (spline->reverse) {
      for (BezierCurve& curve : splineCurves) curve = curve.Reverse();
    }
    curves.insert(curves.end(), splineCurves.begin(), splineCurves.end());
  }
}

void BezierCurvesFilter::GetEdges(std::vector<Core::ZarnEdge>& edges) const {
  edges.clear();
  for (const BezierCurve& curve : curves) curve.GetEdges(edges, curve.originDetail());
}

bool BezierCurvesFilter::Projection(Vec3 position, BezierCurvesProjection& projection) const {
  detail::NearestSegment nearest(projection);
  for (std::size_t i = 0; i < curves.size(); ++i) {
    nearest.Consider(curves[i], static_cast<std::int64_t>(i), position,
                     [this, position](const BezierCurve& curve) {
                       return curve.Projection(position, projectionThreshold);
                     });
  }
  return nearest.searched();
}

void BezierCurvesFilter::Filter(Vec3 position, float distance) {
  filtered.clear();
  for (std::size_t i = 0; i < curves.size(); ++i) {
    const BezierCurve& curve = curves[i];
    // A curve lies inside the box of its control points, so a position farther than distance
    // from the box cannot be closer than that to the curve.
    engine::Bounds reach = curve.bounds();
    reach.Expand(2.0f * distance);
    if (!reach.Contains(position)) continue;
    const float u = curve.Projection(position, projectionThreshold);
    const Vec3 point = curve.Position(u);
    const float pointDistance = Vec3::Distance(point, position);
    // The test is strict: a curve exactly distance away is left out, and a distance of zero finds
    // nothing.
    if (pointDistance < distance) {
      filtered.push_back({static_cast<std::int32_t>(i), curve, point, u, pointDistance});
    }
  }
}

engine::Bounds BezierCurvesFilter::GetBounds() const {
  if (curves.empty()) return {};
  // Starts from the first curve's box, since growing a default box would also take in the place
  // where that box lies.
  engine::Bounds bounds = curves.front().bounds();
  for (std::size_t i = 1; i < curves.size(); ++i) bounds.Encapsulate(curves[i].bounds());
  return bounds;
}

void BezierCurvesFilter::InversTransorm(const engine::Transform& inverseTransform) {
  // The matrix leads from world space into the transform's local space. The curves are
  // overwritten, so a second call applies it again.
  const engine::Matrix4x4 toLocal = inverseTransform.worldToLocalMatrix();
  for (BezierCurve& curve : curves) curve = curve.Transform(toLocal);
}

}  // namespace Zarn::Splines
