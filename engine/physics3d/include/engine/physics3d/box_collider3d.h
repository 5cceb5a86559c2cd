#pragma once

#include "engine/physics3d/collider3d.h"

namespace engine {

// A box of `size` around the centre, turned and scaled with its object.
class BoxCollider3D final : public Collider3D {
  ENGINE_COMPONENT(BoxCollider3D, "Engine.BoxCollider3D");

 public:
  static void Describe(TypeBuilder<BoxCollider3D>& b);

  BoxCollider3D() = default;
  BoxCollider3D(const BoxCollider3D&) = default;

  Vec3 size() const { return _size; }
  void SetSize(Vec3 size) { _size = size; }

 private:
  void BuildShape(detail::Shape3& out) const override;

  Vec3 _size{1.0f, 1.0f, 1.0f};
};

}  // namespace engine
