#include "engine/physics2d/contacts2d.h"

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/messages.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/physics2d/contact_messages.h"

namespace engine {
namespace {

// No handler ever sees a missing or dead `other`: delivery stops once it is no longer live.
void DeliverEnter(SceneObject& object, Collider2D& other) {
  std::vector<Ref<Component>> receivers;
  Messages::CollectReceivers<IOnTrigger2DEnter>(object, receivers);
  const Ref<Collider2D> otherRef(other);
  Messages::Send<IOnTrigger2DEnter>(
      receivers, [&](IOnTrigger2DEnter& handler) { handler.OnTrigger2DEnter(*otherRef); },
      [&] { return otherRef && ReceivesMessages(*otherRef); });
}

}  // namespace

void Contacts2D::BeginTriggerContact(Collider2D& a, Collider2D& b) {
  if (!ReceivesMessages(a) || !ReceivesMessages(b)) return;
  Ref<Collider2D> aRef(a);
  Ref<Collider2D> bRef(b);
  DeliverEnter(a.sceneObject(), b);
  if (aRef && bRef && ReceivesMessages(*aRef) && ReceivesMessages(*bRef))
    DeliverEnter(b.sceneObject(), a);
}

}  // namespace engine
