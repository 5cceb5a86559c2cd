#pragma once

#include <vector>

#include "engine/math/vec2.h"
#include "engine/math/vec3.h"

namespace Zarn::Splines::Core {

// A straight edge from p1 to p2, with the crossing and splitting helpers of the outline code.
struct ZarnEdge {
  engine::Vec3 p1;
  engine::Vec3 p2;

  constexpr ZarnEdge() = default;
  constexpr ZarnEdge(engine::Vec3 start, engine::Vec3 end) : p1(start), p2(end) {}

  // Where v projects onto the line through e1 and e2: 0 at e1, 1 at e2, not clamped. An edge of
  // zero length gives 0, so the edge counts as its start point.
  static float Projection(engine::Vec3 e1, engine::Vec3 e2, engine::Vec3 v);
  // Projection clamped to [0, 1]: the parameter of the edge point nearest to v.
  static float ClampedProjection(engine::Vec3 e1, engine::Vec3 e2, engine::Vec3 v);

  // u is clamped to [0, 1].
  engine::Vec3 Lerp(float u) const { return engine::Vec3::Lerp(p1, p2, u); }
  float Length() const { return engine::Vec3::Distance(p1, p2); }

  // Where y (z) falls between the end values, not clamped.
  static constexpr float CrossY(float ey1, float ey2, float y) { return (y - ey1) / (ey2 - ey1); }
  static constexpr float CrossZ(float ez1, float ez2, float z) { return (z - ez1) / (ez2 - ez1); }

  // Whether p1→p2 and p3→p4 cross in the x-y plane (z ignored), end points included.
  // `intersection` is (u on the first edge, u on the second edge), or (0, 0) when they do not.
  // Parallel edges (|cross| < 0.00001) never cross.
  static bool CrossUv(engine::Vec3 p1, engine::Vec3 p2, engine::Vec3 p3, engine::Vec3 p4,
                      engine::Vec2& intersection);

  // Splits every edge at the points where other edges of the list cross it. Split edges leave
  // their place; their pieces are appended at the end, in order.
  static void CreateEdgeCrosses(std::vector<ZarnEdge>& edges);

  // Appends a connecting edge from each edge to every end point of another edge that lies
  // closer than `distance` to it.
  static void CreateEdgeProjections(std::vector<ZarnEdge>& edges, float distance);
};

}  // namespace Zarn::Splines::Core
