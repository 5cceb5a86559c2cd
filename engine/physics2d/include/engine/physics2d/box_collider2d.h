#pragma once

#include "engine/physics2d/collider2d.h"

namespace engine {

// A rectangle of `size` around the offset, its corners rounded by `edgeRadius` (which adds to
// the size). Rotation, scale and shear of the transform apply to the rectangle; the rounding
// follows the larger scale.
class BoxCollider2D final : public Collider2D {
  ENGINE_COMPONENT(BoxCollider2D, "Engine.BoxCollider2D");

 public:
  static void Describe(TypeBuilder<BoxCollider2D>& b);

  BoxCollider2D() = default;
  BoxCollider2D(const BoxCollider2D&) = default;

  Vec2 size() const { return _size; }
  void SetSize(Vec2 size);
  float edgeRadius() const { return _edgeRadius; }
  void SetEdgeRadius(float radius);

 private:
  void BuildShape(const detail::Affine2& toWorld, detail::Shape2& out) const override;

  Vec2 _size{1.0f, 1.0f};
  float _edgeRadius = 0.0f;
};

}  // namespace engine
