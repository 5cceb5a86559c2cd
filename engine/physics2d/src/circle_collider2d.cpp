/*
 * Describes a circle to the world as one convex point with a radius around it.
 */
#include "engine/physics2d/circle_collider2d.h"

#include <algorithm>
#include <cmath>

#include "shape2d.h"

namespace engine {

void CircleCollider2D::SetRadius(float radius) {
  _radius = radius;
  ShapeChanged();
}

void CircleCollider2D::BuildShape(const detail::Affine2& toWorld, detail::Shape2& out) const {
  out.kind = detail::Shape2::Kind::Convex;
  out.convex.count = 1;
  out.convex.points[0] = toWorld.Apply(offset());
  // Stays round under uneven scale: radius 1 at scale (2, 3) becomes 3.
  out.convex.radius = std::fabs(_radius) * std::max(toWorld.scaleX(), toWorld.scaleY());
}

}  // namespace engine
