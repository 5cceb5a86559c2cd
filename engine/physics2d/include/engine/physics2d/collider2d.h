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
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool isTrigger) { isTrigger_ = isTrigger; }

 private:
  bool isTrigger_ = false;
};

}  // namespace engine
