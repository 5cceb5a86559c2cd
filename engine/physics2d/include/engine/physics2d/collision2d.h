#pragma once

#include <span>

#include "engine/math/vec2.h"

namespace engine {

class Collider2D;
class Body2D;

struct ContactPoint2D {
  // The centre of the two shapes' overlapping bounds: an approximate point of contact.
  Vec2 point;
};

// A collision contact as one side sees it: `collider` is the other side's collider and
// `otherCollider` the receiver's own. Valid for the length of the message.
class Collision2D {
 public:
  Collision2D(Collider2D& collider, Collider2D& otherCollider, Body2D* body, Body2D* otherBody,
              Vec2 relativeVelocity, std::span<const ContactPoint2D> contacts)
      : collider_(&collider),
        otherCollider_(&otherCollider),
        body_(body),
        otherBody_(otherBody),
        relativeVelocity_(relativeVelocity),
        contacts_(contacts) {}

  Collider2D& collider() const { return *collider_; }
  Collider2D& otherCollider() const { return *otherCollider_; }
  // The bodies the two colliders belong to, or nullptr.
  Body2D* body() const { return body_; }
  Body2D* otherBody() const { return otherBody_; }
  // The other side's body velocity minus this side's (a collider without a body stands still).
  Vec2 relativeVelocity() const { return relativeVelocity_; }
  // One point while touching; none in an exit.
  std::span<const ContactPoint2D> contacts() const { return contacts_; }
  int contactCount() const { return static_cast<int>(contacts_.size()); }

 private:
  Collider2D* collider_;
  Collider2D* otherCollider_;
  Body2D* body_;
  Body2D* otherBody_;
  Vec2 relativeVelocity_;
  std::span<const ContactPoint2D> contacts_;
};

}  // namespace engine
