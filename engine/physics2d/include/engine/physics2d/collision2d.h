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
      : _collider(&collider),
        _otherCollider(&otherCollider),
        _body(body),
        _otherBody(otherBody),
        _relativeVelocity(relativeVelocity),
        _contacts(contacts) {}

  Collider2D& collider() const { return *_collider; }
  Collider2D& otherCollider() const { return *_otherCollider; }
  // The bodies the two colliders belong to, or nullptr.
  Body2D* body() const { return _body; }
  Body2D* otherBody() const { return _otherBody; }
  // The other side's body velocity minus this side's (a collider without a body stands still).
  Vec2 relativeVelocity() const { return _relativeVelocity; }
  // One point while touching; none in an exit.
  std::span<const ContactPoint2D> contacts() const { return _contacts; }
  int contactCount() const { return static_cast<int>(_contacts.size()); }

 private:
  Collider2D* _collider;
  Collider2D* _otherCollider;
  Body2D* _body;
  Body2D* _otherBody;
  Vec2 _relativeVelocity;
  std::span<const ContactPoint2D> _contacts;
};

}  // namespace engine
