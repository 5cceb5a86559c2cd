#pragma once

#include "engine/math/vec2.h"

namespace engine {

class Collider2D;

// Where a ray met a collider. A missed ray gives a hit without collider, which reads false.
struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vec2 point;          // the world point hit (x, y)
  Vec2 normal;         // the shape's normal there, against the ray; for a ray starting inside,
                       // the reverse of the ray's direction
  float distance = 0;  // from the ray's origin
  float fraction = 0;  // distance over the ray's length; 0 for an endless ray

  explicit operator bool() const { return collider != nullptr; }
};

}  // namespace engine
