#pragma once

#include "engine/physics2d/collider2d.h"

namespace engine {

// Delivery of 2D contact messages (contact_messages.h), as the physics step makes them: every live
// component of a collider's object that implements the message's interface gets it, with the
// other collider. Nothing is delivered for a pair in which a collider is not live (disabled,
// inactive or being destroyed).
class Contacts2D {
 public:
  // A trigger contact begins between `a` and `b`: OnTrigger2DEnter(b) to a's object and
  // OnTrigger2DEnter(a) to b's object. Neither need be a trigger here; the step decides that.
  static void BeginTriggerContact(Collider2D& a, Collider2D& b);
};

}  // namespace engine
