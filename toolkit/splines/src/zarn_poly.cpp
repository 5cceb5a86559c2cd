/*
 * Looks up points on an open or looped poly and finds the edge nearest to a position. The search
 * fetches both ends of an edge through GetPoint, which keeps indices in range and closes the loop.
 */
#include "toolkit/splines/zarn_poly.h"

#include <limits>

#include "engine/math/mathf.h"
#include "toolkit/splines/zarn_edge.h"

namespace Zarn::Splines::Core::ZarnPolyExtension {

using engine::Vec3;

engine::Vec3 GetPoint(const IZarnPoly& poly, std::int32_t index) {
  const std::int32_t count = poly.count();
  if (count <= 0) return Vec3::zero;
  if (index < 0) return poly[poly.loop() ? count - 1 : 0];
  // With 4 points, index 5 gives point 1 on a loop and point 3 on an open poly.
  if (index >= count) return poly[poly.loop() ? index % count : count - 1];
  return poly[index];
}

std::int32_t GetProjectionEdgeIndex(const IZarnPoly& poly, Vec3 v) {
  float projectionU = 0.0f;
  Vec3 projection;
  return GetProjectionEdgeIndex(poly, v, projectionU, projection);
}

std::int32_t GetProjectionEdgeIndex(const IZarnPoly& poly, Vec3 v, float& projectionU,
                                    Vec3& projection) {
  projection = Vec3::zero;
  projectionU = 0.0f;
  const std::int32_t count = poly.count();
  const bool loop = poly.loop();
  // A loop has one more edge, from the last point to the first: 4 points give 4 edges, or 3 when
  // open.
  const std::int32_t edges = count < 2 ? 0 : count - 1 + (loop ? 1 : 0);
  std::int32_t result = count;
  float best = std::numeric_limits<float>::max();
  for (std::int32_t i = 0; i < edges; ++i) {
    const Vec3 start = GetPoint(poly, i);
    const Vec3 end = GetPoint(poly, i + 1);
    const float t = ZarnEdge::Projection(start, end, v);
    const float s = engine::Mathf::Clamp01(t);
    const Vec3 nearest = Vec3::LerpUnclamped(start, end, s);
    const float distance = Vec3::Distance(nearest, v);
    // The strict comparison keeps the first of several equally near edges.
    if (distance < best) {
      best = distance;
      projection = nearest;
      projectionU = s;
      // The unclamped t tells a position beyond the end of an open poly from one beside its last
      // edge. With 3 points, i = 1 and t = 1.2, the result is 3, while the projection stays on the
      // last point.
      result = (!loop && i == count - 2 && t > 1.0f) ? count : i;
    }
  }
  return result;
}

}  // namespace Zarn::Splines::Core::ZarnPolyExtension
