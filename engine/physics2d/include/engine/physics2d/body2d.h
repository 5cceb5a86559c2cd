#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/math/vec2.h"

namespace engine {

// A 2D rigid body. Its physics position is the x and y of its object's world position: moving
// the body moves the object at once and keeps the object's z. (Velocities and the physics step
// are not here yet.)
class Body2D : public Behaviour {
  ENGINE_COMPONENT(Body2D, "Engine.Body2D");

 public:
  Vec2 position() const;
  void SetPosition(Vec2 position);
};

}  // namespace engine
