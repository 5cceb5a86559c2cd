/*
 * Keeps colliders registered with the 3D world while they are enabled, finds the body each belongs
 * to, and builds the world-space shapes from the object's matrix and the authored settings.
 */
#include "engine/physics3d/collider3d.h"

#include "engine/core/transform.h"
#include "engine/physics3d/body3d.h"
#include "engine/physics3d/box_collider3d.h"
#include "engine/physics3d/sphere_collider3d.h"
#include "physics3d_world.h"
#include "shape3d.h"

namespace engine {

Collider3D::Collider3D(const Collider3D& other)
    : Behaviour(other), _center(other._center), _isTrigger(other._isTrigger) {}

Collider3D::~Collider3D() {
  // A collider holding no slot has nothing to remove. Otherwise the world is looked up with a null
  // check, as it may already be gone.
  if (_worldSlot == detail::Physics3DWorld::kNoSlot) return;
  if (auto* world = detail::Physics3DWorld::Find()) world->Remove(*this);
}

void Collider3D::OnEnable() {
  if (auto* world = detail::Physics3DWorld::Find()) world->Add(*this);
}

void Collider3D::OnDisable() {
  if (auto* world = detail::Physics3DWorld::Find()) world->Remove(*this);
}

Body3D* Collider3D::attachedBody() const {
  Body3D* found = nullptr;
  VisitComponentsInParents(false, [&found](Component& component) {
    auto* body = dynamic_cast<Body3D*>(&component);
    // A disabled or doomed body is passed over, so the search goes on to one further up.
    if (body != nullptr && body->enabled() && !body->isMarkedForDestroy()) found = body;
    return found == nullptr;
  });
  return found;
}

void BoxCollider3D::BuildShape(detail::Shape3& out) const {
  out = detail::Shape3::Box(transform().localToWorldMatrix(), center(), _size);
}

void SphereCollider3D::BuildShape(detail::Shape3& out) const {
  out = detail::Shape3::Sphere(transform().localToWorldMatrix(), center(), _radius);
}

}  // namespace engine
