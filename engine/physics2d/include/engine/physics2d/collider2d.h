#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"

namespace engine {

// A 2D collider. Enabling and disabling it switches its object's touchability and contacts; a
// trigger collider reports contacts without a collision. (Shapes and overlap queries are not here
// yet.)
class Collider2D : public Behaviour {
  ENGINE_COMPONENT(Collider2D, "Engine.Collider2D");

 public:
  bool isTrigger() const { return _isTrigger; }
  void SetIsTrigger(bool isTrigger) { _isTrigger = isTrigger; }

 private:
  bool _isTrigger = false;
};

}  // namespace engine
