/*
 * Projects points onto edges and finds where edges cross, then uses both to rework a list of
 * edges: CreateEdgeCrosses cuts edges at their crossings, and CreateEdgeProjections links edge
 * ends to other edges nearby. Crossings are sought in the xy plane, while projections use all
 * three axes. Both list methods gather their results aside and change the list only after their
 * search loops.
 */
#include "toolkit/splines/zarn_edge.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/math/mathf.h"

namespace Zarn::Splines::Core {

using engine::Vec2;
using engine::Vec3;

// The fraction is not clamped: on the edge from (0, 0, 0) to (4, 0, 0), the point (5, 2, 0) gives
// 20 / 16 = 1.25, past the end. An edge of no length gives 0, its start.
float ZarnEdge::Projection(Vec3 e1, Vec3 e2, Vec3 v) {
  const Vec3 direction = e2 - e1;
  const float lengthSquared = direction.sqrMagnitude();
  if (lengthSquared == 0.0f) return 0.0f;
  return Vec3::Dot(direction, v - e1) / lengthSquared;
}

float ZarnEdge::ClampedProjection(Vec3 e1, Vec3 e2, Vec3 v) {
  return engine::Mathf::Clamp01(Projection(e1, e2, v));
}

bool ZarnEdge::CrossUv(Vec3 p1, Vec3 p2, Vec3 p3, Vec3 p4, Vec2& intersection) {
  intersection = Vec2::zero;
  const Vec2 d1 = (p2 - p1).xy();
  const Vec2 d2 = (p4 - p3).xy();
  const Vec2 c = (p3 - p1).xy();
  const float denominator = d1.x * d2.y - d1.y * d2.x;
  // Parallel edges count as not crossing, even where they overlap.
  if (std::fabs(denominator) < 0.00001f) return false;
  const float t = (d1.y * c.x - d1.x * c.y) / denominator;  // along the second edge
  if (t > 1.0f || t < 0.0f) return false;
  const float s = (c.x * d2.y - c.y * d2.x) / denominator;  // along the first edge
  if (s < 0.0f || s > 1.0f) return false;
  // These are fractions along the two edges, not a position: (0, 0)-(4, 0) and (1, -1)-(1, 1) give
  // s = 0.25 and t = 0.5.
  intersection = Vec2(s, t);
  return true;
}

void ZarnEdge::CreateEdgeCrosses(std::vector<ZarnEdge>& edges) {
  std::vector<std::size_t> split;
  std::vector<ZarnEdge> pieces;
  std::vector<float> crossings;
  for (std::size_t i = 0; i < edges.size(); ++i) {
    const ZarnEdge& edge = edges[i];
    crossings.clear();
    for (std::size_t j = 0; j < edges.size(); ++j) {
      if (j == i) continue;
      Vec2 intersection;
      if (CrossUv(edge.p1, edge.p2, edges[j].p1, edges[j].p2, intersection)) {
        crossings.push_back(intersection.x);
      }
    }
    if (crossings.empty()) continue;
    // The pieces run from one crossing to the next, so the crossings must be in order along the
    // edge.
    std::sort(crossings.begin(), crossings.end());
    split.push_back(i);
    Vec3 start = edge.p1;
    for (const float s : crossings) {
      const Vec3 end = edge.Lerp(s);
      pieces.emplace_back(start, end);
      start = end;
    }
    pieces.emplace_back(start, edge.p2);
  }
  // Goes from the highest index down, so that each erase leaves the smaller indices valid.
  for (auto index = split.rbegin(); index != split.rend(); ++index) {
    edges.erase(edges.begin() + static_cast<std::ptrdiff_t>(*index));
  }
  edges.insert(edges.end(), pieces.begin(), pieces.end());
}

void ZarnEdge::CreateEdgeProjections(std::vector<ZarnEdge>& edges, float distance) {
  std::vector<ZarnEdge> connections;
  for (std::size_t i = 0; i < edges.size(); ++i) {
    const ZarnEdge& edge = edges[i];
    for (std::size_t j = 0; j < edges.size(); ++j) {
      if (j == i) continue;
      for (const Vec3 point : {edges[j].p1, edges[j].p2}) {
        const Vec3 nearest = edge.Lerp(ClampedProjection(edge.p1, edge.p2, point));
        if (Vec3::Distance(nearest, point) < distance) connections.emplace_back(nearest, point);
      }
    }
  }
  // Adding these inside the loops could move the vector's storage under the edge reference and
  // would feed the new links back into the search.
  edges.insert(edges.end(), connections.begin(), connections.end());
}

}  // namespace Zarn::Splines::Core
