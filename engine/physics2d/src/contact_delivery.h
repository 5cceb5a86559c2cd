#pragma once

// Delivery of one contact message to one side of a pair: the components of the side's collider's
// object and, when its body sits on another object, of the body's object. Each receiver gets its
// own call; `goOn` is asked before each, so a delivery stops once the pair is no longer what the
// message says.

#include <vector>

#include "engine/core/messages.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/physics2d/body2d.h"
#include "engine/physics2d/collider2d.h"

namespace engine::detail {

template <class Handler>
void CollectSideReceivers(const Collider2D& self, std::vector<Ref<Component>>& out) {
  out.clear();
  const SceneObject& object = self.sceneObject();
  Messages::CollectReceivers<Handler>(object, out);
  if (const Body2D* body = self.attachedBody(); body != nullptr && &body->sceneObject() != &object)
    Messages::CollectReceivers<Handler>(body->sceneObject(), out);
}

// Calls `deliver(handler, self, other)` for each receiver of self's side while both colliders
// exist and `goOn()` holds.
template <class Handler, class Deliver, class GoOn>
void SendToSide(Collider2D& self, Collider2D& other, Deliver&& deliver, GoOn&& goOn) {
  std::vector<Ref<Component>> receivers;
  CollectSideReceivers<Handler>(self, receivers);
  if (receivers.empty()) return;
  const Ref<Collider2D> selfRef(self);
  const Ref<Collider2D> otherRef(other);
  Messages::Send<Handler>(
      receivers, [&](Handler& handler) { deliver(handler, *selfRef, *otherRef); },
      [&] { return selfRef && otherRef && goOn(); });
}

}  // namespace engine::detail
