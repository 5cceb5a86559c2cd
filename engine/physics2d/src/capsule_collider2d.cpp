/*
 * Describes a capsule to the world as a segment with a radius around it, or as a single point with
 * a radius when it is no longer than it is wide.
 */
#include "engine/physics2d/capsule_collider2d.h"

#include <algorithm>
#include <cmath>

#include "shape2d.h"

namespace engine {

void CapsuleCollider2D::SetSize(Vec2 size) {
  _size = size;
  ShapeChanged();
}

void CapsuleCollider2D::SetDirection(CapsuleDirection2D direction) {
  _direction = direction;
  ShapeChanged();
}

void CapsuleCollider2D::BuildShape(const detail::Affine2& toWorld, detail::Shape2& out) const {
  // The size scales along the object's own axes; the ends are half circles of the scaled width.
  const float width = std::fabs(_size.x) * toWorld.scaleX();
  const float height = std::fabs(_size.y) * toWorld.scaleY();
  const bool vertical = _direction == CapsuleDirection2D::Vertical;
  const float radius = (vertical ? width : height) * 0.5f;
  // A vertical size of (1, 3) at scale 1 gives radius 0.5 and half 1, so the tips lie 1.5 from the
  // centre. A size of (3, 1) would give -1, which is clamped to 0 and leaves a circle.
  const float half = std::max((vertical ? height : width) * 0.5f - radius, 0.0f);
  // Normalized because half already includes the scale.
  const Vec2 axis = (vertical ? toWorld.columnY : toWorld.columnX).normalized();
  const Vec2 center = toWorld.Apply(offset());
  out.kind = detail::Shape2::Kind::Convex;
  out.convex.radius = radius;
  if (half == 0.0f) {
    out.convex.count = 1;
    out.convex.points[0] = center;
    return;
  }
  out.convex.count = 2;
  out.convex.points[0] = center - axis * half;
  out.convex.points[1] = center + axis * half;
}

}  // namespace engine
