#pragma once

#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/math/vec3.h"
#include "engine/reflect/type_builder.h"

namespace engine {

class Body3D;

namespace detail {
class Physics3DWorld;
struct Shape3;
}  // namespace detail

// A 3D collider in its object's space, following the object's world pose. Two live colliders of
// different objects and bodies meet in a trigger contact when either is a trigger and their
// shapes overlap: each side hears OnTrigger3DEnter when the contact begins and OnTrigger3DExit
// when it ends. A collider that stops being live ends its contacts at once, with exits to both
// sides while the other collider still exists. Two solid colliders do not interact.
class Collider3D : public Behaviour {
 public:
  static void Describe(TypeBuilder<Collider3D>& b);

  ~Collider3D() override;

  bool isTrigger() const { return _isTrigger; }
  void SetIsTrigger(bool isTrigger) { _isTrigger = isTrigger; }
  // The shape's centre in the object's own space.
  Vec3 center() const { return _center; }
  void SetCenter(Vec3 center) { _center = center; }
  // The live Body3D on this object or the nearest ancestor, or nullptr.
  Body3D* attachedBody() const;

 protected:
  Collider3D() = default;
  Collider3D(const Collider3D& other);
  Collider3D& operator=(const Collider3D&) = delete;

  void OnEnable();
  void OnDisable();

  // The shape in world space for the object's world matrix.
  virtual void BuildShape(detail::Shape3& out) const = 0;

 private:
  friend class detail::Physics3DWorld;

  Vec3 _center;
  bool _isTrigger = false;
  std::uint32_t _worldSlot = 0xFFFFFFFFu;
};

}  // namespace engine
