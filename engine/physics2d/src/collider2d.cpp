/*
 * Connects a collider to the physics world: enabling adds it, disabling or destruction removes it,
 * and a changed shape or trigger flag has the world rebuild it. Bounds and point tests are
 * answered from the shape the world holds, so they find nothing for a collider outside it.
 */
#include "engine/physics2d/collider2d.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics2d/body2d.h"
#include "physics2d_world.h"
#include "shape2d.h"

namespace engine {

Collider2D::Collider2D(const Collider2D& other)
    : Behaviour(other), _offset(other._offset), _isTrigger(other._isTrigger) {}

Collider2D::~Collider2D() {
  // Normally gone with OnDisable; a world that is still there lets go of it.
  if (_worldSlot == detail::Physics2DWorld::kNoSlot) return;
  if (auto* world = detail::Physics2DWorld::Find()) world->Remove(*this);
}

void Collider2D::OnEnable() {
  if (auto* world = detail::Physics2DWorld::Find()) world->Add(*this);
}

void Collider2D::OnDisable() {
  if (auto* world = detail::Physics2DWorld::Find()) world->Remove(*this);
}

void Collider2D::ShapeChanged() {
  // Without a slot the world holds no shape of this collider to refresh.
  if (_worldSlot == detail::Physics2DWorld::kNoSlot) return;
  if (auto* world = detail::Physics2DWorld::Find()) world->Rebuild(*this);
}

void Collider2D::SetIsTrigger(bool isTrigger) {
  // Setting the flag it already has costs no rebuild.
  if (_isTrigger == isTrigger) return;
  _isTrigger = isTrigger;
  ShapeChanged();
}

void Collider2D::SetOffset(Vec2 offset) {
  _offset = offset;
  ShapeChanged();
}

Body2D* Collider2D::attachedBody() const {
  if (_worldSlot != detail::Physics2DWorld::kNoSlot) {
    if (auto* world = detail::Physics2DWorld::Find()) return world->AttachedBody(*this);
  }
  // Outside the world the parents are searched instead. Disabled bodies and those being destroyed
  // are passed over, and the callback returns false at the first match to end the walk.
  Body2D* found = nullptr;
  VisitComponentsInParents(false, [&found](Component& component) {
    auto* body = dynamic_cast<Body2D*>(&component);
    if (body != nullptr && body->enabled() && !body->isMarkedForDestroy()) found = body;
    return found == nullptr;
  });
  return found;
}

Bounds Collider2D::bounds() const {
  const auto* world = detail::Physics2DWorld::Find();
  const detail::Shape2* shape = world != nullptr ? world->ShapeOf(*this) : nullptr;
  if (shape == nullptr || shape->kind == detail::Shape2::Kind::Empty) return {};
  const float z = world->ZOf(*this);
  Bounds box;
  // The box is flat: both corners share the world's z for this collider.
  box.SetMinMax(Vec3(shape->bounds.min, z), Vec3(shape->bounds.max, z));
  return box;
}

bool Collider2D::OverlapPoint(Vec2 point) const {
  const auto* world = detail::Physics2DWorld::Find();
  const detail::Shape2* shape = world != nullptr ? world->ShapeOf(*this) : nullptr;
  // A collider marked for destruction contains no point, even while the world still holds its
  // shape.
  return shape != nullptr && !isMarkedForDestroy() && detail::Contains(*shape, point);
}

}  // namespace engine
