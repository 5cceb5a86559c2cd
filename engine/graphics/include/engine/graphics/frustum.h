#pragma once

#include <array>
#include <span>

#include "engine/math/bounds.h"
#include "engine/math/plane.h"

namespace engine {

class Camera;

// The view volume of a camera as six world-space planes whose normals point inwards, in the order
// left, right, bottom, top, near, far. A point is inside when it is on the positive side of, or
// on, every plane.
struct Frustum {
  static constexpr int kPlaneCount = 6;
  using Planes = std::array<Plane, kPlaneCount>;

  // The planes of the camera's current view: its transform (scale ignored), projection, field of
  // view or orthographic size, clip distances and the screen's aspect.
  static Planes FromCamera(const Camera& camera);

  // False only when the box lies wholly on the outer side of one of the planes; a box touching a
  // plane counts as visible. Like every plane-at-a-time test it may keep a box that is outside
  // near a corner of the frustum, never drops one that is inside.
  static bool Intersects(std::span<const Plane, kPlaneCount> planes, const Bounds& bounds);
};

}  // namespace engine
