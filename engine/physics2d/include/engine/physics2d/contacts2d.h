#pragma once

#include "engine/physics2d/collider2d.h"

namespace engine {

// Hands contact messages (contact_messages.h) to the components of a pair's objects exactly as
// the physics step does, without any geometry: for receivers tested on their own. Nothing is
// delivered for a pair in which a collider is not live (disabled, inactive or being destroyed),
// and delivery stops once one of them stops being live.
class Contacts2D {
 public:
  // A trigger contact begins between `a` and `b`: OnTrigger2DEnter(b) to a's side, then
  // OnTrigger2DEnter(a) to b's side. Neither need be a trigger here; the step decides that.
  static void BeginTriggerContact(Collider2D& a, Collider2D& b);
};

}  // namespace engine
