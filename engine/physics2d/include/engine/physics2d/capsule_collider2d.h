#pragma once

#include <cstdint>

#include "engine/physics2d/collider2d.h"

namespace engine {

enum class CapsuleDirection2D : std::uint8_t { Vertical, Horizontal };

// A rectangle of `size` with round ends: a vertical capsule's ends are half circles as wide as
// the capsule. The size scales with the object along the object's own axes; the ends stay round.
class CapsuleCollider2D final : public Collider2D {
  ENGINE_COMPONENT(CapsuleCollider2D, "Engine.CapsuleCollider2D");

 public:
  static void Describe(TypeBuilder<CapsuleCollider2D>& b);

  CapsuleCollider2D() = default;
  CapsuleCollider2D(const CapsuleCollider2D&) = default;

  Vec2 size() const { return _size; }
  void SetSize(Vec2 size);
  CapsuleDirection2D direction() const { return _direction; }
  void SetDirection(CapsuleDirection2D direction);

 private:
  void BuildShape(const detail::Affine2& toWorld, detail::Shape2& out) const override;

  Vec2 _size{0.5f, 1.0f};
  CapsuleDirection2D _direction = CapsuleDirection2D::Vertical;
};

}  // namespace engine
