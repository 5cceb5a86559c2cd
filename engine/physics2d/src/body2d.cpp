/*
 * Puts a body into the physics world while it is enabled and takes it out on disable or
 * destruction. Position and angle are read from and written to the object's transform directly, so
 * no second copy is kept here.
 */
#include "engine/physics2d/body2d.h"

#include "engine/core/transform.h"
#include "engine/math/quat.h"
#include "physics2d_world.h"

namespace engine {

Body2D::Body2D(const Body2D& other)
    : Behaviour(other),
      _bodyType(other._bodyType),
      _velocity(other._velocity),
      _angularVelocity(other._angularVelocity),
      _gravityScale(other._gravityScale) {}

Body2D::~Body2D() {
  if (_worldSlot == detail::Physics2DWorld::kNoSlot) return;
  if (auto* world = detail::Physics2DWorld::Find()) world->Remove(*this);
}

void Body2D::OnEnable() {
  if (auto* world = detail::Physics2DWorld::Find()) world->Add(*this);
}

void Body2D::OnDisable() {
  if (auto* world = detail::Physics2DWorld::Find()) world->Remove(*this);
}

Vec2 Body2D::position() const { return transform().position().xy(); }

void Body2D::SetPosition(Vec2 position) {
  Transform& t = transform();
  // The depth is carried over, so a 2D move leaves z as it was.
  t.SetPosition({position.x, position.y, t.position().z});
}

float Body2D::rotation() const { return transform().eulerAngles().z; }

void Body2D::SetRotation(float degrees) {
  // Turns about the world z axis only, so a tilt the object has stays.
  Transform& t = transform();
  // With the object at 350 degrees, asking for 10 gives a turn of -340, which ends at the same
  // angle.
  const float turn = degrees - rotation();
  if (turn != 0.0f) t.SetRotation(Quat::AngleAxis(turn, Vec3::forward) * t.rotation());
}

}  // namespace engine
