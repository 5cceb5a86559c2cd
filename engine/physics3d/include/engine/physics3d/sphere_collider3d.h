#pragma once

#include "engine/physics3d/collider3d.h"

namespace engine {

// A sphere around the centre; under a non-uniform scale the radius follows the largest scale.
class SphereCollider3D final : public Collider3D {
  ENGINE_COMPONENT(SphereCollider3D, "Engine.SphereCollider3D");

 public:
  static void Describe(TypeBuilder<SphereCollider3D>& b);

  SphereCollider3D() = default;
  SphereCollider3D(const SphereCollider3D&) = default;

  float radius() const { return _radius; }
  void SetRadius(float radius) { _radius = radius; }

 private:
  void BuildShape(detail::Shape3& out) const override;

  float _radius = 0.5f;
};

}  // namespace engine
