#pragma once

#include "engine/physics2d/collider2d.h"

namespace engine {

// A circle around the offset. Under a non-uniform scale the radius follows the larger scale.
class CircleCollider2D final : public Collider2D {
  ENGINE_COMPONENT(CircleCollider2D, "Engine.CircleCollider2D");

 public:
  static void Describe(TypeBuilder<CircleCollider2D>& b);

  CircleCollider2D() = default;
  CircleCollider2D(const CircleCollider2D&) = default;

  float radius() const { return _radius; }
  void SetRadius(float radius);

 private:
  void BuildShape(const detail::Affine2& toWorld, detail::Shape2& out) const override;

  float _radius = 0.5f;
};

}  // namespace engine
