/*
 * Turns a box's size, offset and edge radius into a four-cornered convex shape in world space,
 * which the setters ask to have rebuilt.
 */
#include "engine/physics2d/box_collider2d.h"

#include <algorithm>
#include <cmath>

#include "shape2d.h"

namespace engine {

void BoxCollider2D::SetSize(Vec2 size) {
  _size = size;
  ShapeChanged();
}

void BoxCollider2D::SetEdgeRadius(float radius) {
  _edgeRadius = std::max(radius, 0.0f);
  ShapeChanged();
}

void BoxCollider2D::BuildShape(const detail::Affine2& toWorld, detail::Shape2& out) const {
  // The sign of a size is dropped: (-2, 4) gives half extents (1, 2).
  const Vec2 half(std::fabs(_size.x) * 0.5f, std::fabs(_size.y) * 0.5f);
  const Vec2 corners[4] = {
      {-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
  out.kind = detail::Shape2::Kind::Convex;
  out.convex.count = 4;
  for (int i = 0; i < 4; ++i)
    out.convex.points[static_cast<std::size_t>(i)] = toWorld.Apply(offset() + corners[i]);
  // One radius serves both axes, so the larger scale wins: 0.5 under scale (2, 3) gives 1.5.
  out.convex.radius = _edgeRadius * std::max(toWorld.scaleX(), toWorld.scaleY());
}

}  // namespace engine
