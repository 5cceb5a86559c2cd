#pragma once

#include "engine/physics3d/collider3d.h"

namespace engine {

// A sphere around the centre; under a non-uniform scale the radius follows the largest scale.
class SphereCollider3D final : public Collider3D {
  ENGINE_COMPONENT(SphereCollider3D, "Engine.SphereCollider3D");

 public:
  SphereCollider3D() = default;
  SphereCollider3D(const SphereCollider3D&) = default;

  float radius() const { return radius_; }
  void SetRadius(float radius) { radius_ = radius; }

 private:
  void BuildShape(detail::Shape3& out) const override;

  float radius_ = 0.5f;
};

}  // namespace engine
