#include "toolkit/splines/zarn_poly_helper.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "toolkit/splines/zarn_range.h"

namespace Zarn::Splines::ZarnPolyHelper {

using Core::BezierCurve;
using engine::Vec3;

namespace {

using CrossFn = void (BezierCurve::*)(float, std::vector<float>&, float) const;

bool IsInside(std::span<const BezierCurve> curves, Vec3 position, float Vec3::*scanAxis,
              CrossFn cross) {
  const float scan = position.*scanAxis;
  std::vector<Vec3> crossings;
  std::vector<float> roots;
  for (const BezierCurve& curve : curves) {
    const float centre = curve.bounds().center.*scanAxis;
    const float extent = curve.bounds().extents.*scanAxis;
    if (!Core::ZarnRange::Include(centre - extent, centre + extent, scan)) continue;
    (curve.*cross)(scan, roots, BezierCurve::kCrossEpsilon);
    for (const float u : roots) {
      if (u < 0.0f || u > 1.0f) continue;
      // A segment too large for floats can cross at a point that is not a number: it has no
      // place along x, and left in it would break the order the sort needs.
      const Vec3 crossing = curve.Position(u);
      if (!std::isnan(crossing.x)) crossings.push_back(crossing);
    }
  }
  std::sort(crossings.begin(), crossings.end(),
            [](Vec3 a, Vec3 b) { return Comparison(a, b) < 0; });
  bool inside = true;
  for (std::size_t k = 0; k + 1 < crossings.size(); ++k, inside = !inside) {
    if (Core::ZarnRange::Include(crossings[k].x, crossings[k + 1].x, position.x)) return inside;
  }
  return false;
}

}  // namespace

bool IsPointInside(std::span<const BezierCurve> curves, Vec3 position) {
  return IsInside(curves, position, &Vec3::z, &BezierCurve::CrossZ);
}

bool IsPointInsideY(std::span<const BezierCurve> curves, Vec3 position) {
  return IsInside(curves, position, &Vec3::y, &BezierCurve::CrossY);
}

int Comparison(Vec3 a, Vec3 b) {
  if (a.x > b.x) return 1;
  if (a.x < b.x) return -1;
  return 0;
}

}  // namespace Zarn::Splines::ZarnPolyHelper
