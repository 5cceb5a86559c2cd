#pragma once

#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/math/bounds.h"
#include "engine/math/vec2.h"
#include "engine/reflect/type_builder.h"

namespace engine {

class Body2D;

namespace detail {
class Physics2DWorld;
struct Affine2;
struct Shape2;
}  // namespace detail

// A 2D collider: the shape of a box, circle, capsule or polygon collider in its object's plane.
// While it is live (enabled, on an active object) the 2D world holds it: queries find it, and it
// touches the other live colliders the layer collision matrix allows. Switching it off is how a
// piece stops being touchable: its contacts end at once, with exit messages to both sides while
// the other collider still exists.
//
// The world shape follows the object's world transform, rotation and non-uniform scale included.
// The world takes a moved transform at each physics step (and Physics2D::SyncTransforms); a
// collider that is enabled or whose own settings change takes its new shape at once.
class Collider2D : public Behaviour {
 public:
  // The settings every shape has: "offset" and "isTrigger" (with the enabled flag).
  static void Describe(TypeBuilder<Collider2D>& b);

  ~Collider2D() override;

  // A trigger reports contacts without taking part in collisions: a contact in which either
  // collider is a trigger is a trigger contact.
  bool isTrigger() const { return _isTrigger; }
  void SetIsTrigger(bool isTrigger);
  // Where the shape sits in the object's own space.
  Vec2 offset() const { return _offset; }
  void SetOffset(Vec2 offset);

  // The live Body2D on this object or the nearest ancestor, or nullptr.
  Body2D* attachedBody() const;
  // The world box around the shape as the world last took it (z is the object's world z, with
  // no depth); empty while the collider is not live.
  Bounds bounds() const;
  // Whether the world point lies in the shape (edges included); false while not live.
  bool OverlapPoint(Vec2 point) const;

 protected:
  Collider2D() = default;
  // A copy starts outside the world, with the original's settings.
  Collider2D(const Collider2D& other);
  Collider2D& operator=(const Collider2D&) = delete;

  // The world takes this collider in and out with its life.
  void OnEnable();
  void OnDisable();

  // Shapes call it when a setting of theirs changes.
  void ShapeChanged();
  // The shape in world space for a transform's 2D part.
  virtual void BuildShape(const detail::Affine2& toWorld, detail::Shape2& out) const = 0;

 private:
  friend class detail::Physics2DWorld;

  Vec2 _offset;
  bool _isTrigger = false;
  std::uint32_t _worldSlot = 0xFFFFFFFFu;  // the world's entry while it holds this collider
};

}  // namespace engine
