/*
 * Sends the trigger enter message to a's side and then to b's, as long as both colliders still
 * receive messages.
 */
#include "engine/physics2d/contacts2d.h"

#include "contact_delivery.h"
#include "contact_phase.h"
#include "engine/physics2d/contact_messages.h"

namespace engine {

void Contacts2D::BeginTriggerContact(Collider2D& a, Collider2D& b) {
  if (!ReceivesMessages(a) || !ReceivesMessages(b)) return;
  // A handler may destroy either collider, so later checks go through these refs; using a or b
  // directly could touch a dead object.
  const Ref<Collider2D> aRef(a);
  const Ref<Collider2D> bRef(b);
  auto bothLive = [&] {
    return aRef && bRef && ReceivesMessages(*aRef) && ReceivesMessages(*bRef);
  };
  auto enter = [](IOnTrigger2DEnter& handler, Collider2D&, Collider2D& other) {
    handler.OnTrigger2DEnter(other);
  };
  const std::uint8_t bit = detail::MessageBit(detail::ContactPhase::Enter, true);
  detail::SendToSide<IOnTrigger2DEnter>(bit, a, b, enter, bothLive);
  if (bothLive()) detail::SendToSide<IOnTrigger2DEnter>(bit, *bRef, *aRef, enter, bothLive);
}

}  // namespace engine
