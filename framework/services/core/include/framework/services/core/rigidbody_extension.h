#pragma once

#include "engine/physics2d/body2d.h"

namespace Zarn::Core::RigidbodyExtension {

// One coordinate of the body's physics position replaced, the other kept.
inline void SetX(engine::Body2D& rigidbody, float x) {
  engine::Vec2 position = rigidbody.position();
  position.x = x;
  rigidbody.SetPosition(position);
}

inline void SetY(engine::Body2D& rigidbody, float y) {
  engine::Vec2 position = rigidbody.position();
  position.y = y;
  rigidbody.SetPosition(position);
}

}  // namespace Zarn::Core::RigidbodyExtension
