/*
 * Enters a body in the 3D world while it is enabled and takes it out again when it is disabled or
 * destroyed. Its pose is read from and written to the transform, so no second copy can drift.
 */
#include "engine/physics3d/body3d.h"

#include "engine/core/transform.h"
#include "physics3d_world.h"

namespace engine {

// `_worldSlot` is not copied: the slot belongs to the source's own registration.
Body3D::Body3D(const Body3D& other)
    : Behaviour(other),
      _velocity(other._velocity),
      _angularVelocity(other._angularVelocity),
      _isKinematic(other._isKinematic) {}

Body3D::~Body3D() {
  if (_worldSlot == detail::Physics3DWorld::kNoSlot) return;
  if (auto* world = detail::Physics3DWorld::Find()) world->Remove(*this);
}

void Body3D::OnEnable() {
  if (auto* world = detail::Physics3DWorld::Find()) world->Add(*this);
}

void Body3D::OnDisable() {
  if (auto* world = detail::Physics3DWorld::Find()) world->Remove(*this);
}

Vec3 Body3D::position() const { return transform().position(); }
void Body3D::SetPosition(Vec3 position) { transform().SetPosition(position); }
Quat Body3D::rotation() const { return transform().rotation(); }
void Body3D::SetRotation(Quat rotation) { transform().SetRotation(rotation); }

}  // namespace engine
