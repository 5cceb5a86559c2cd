#include "engine/physics2d/contacts2d.h"

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace engine {
namespace {

// Components are gathered first: a handler may add, disable or destroy components on the way.
void Deliver(SceneObject& object, Callback callback, Collider2D& other) {
  std::vector<Ref<Component>> receivers;
  for (const auto& component : object.components()) {
    if (component->componentType().Has(callback)) receivers.emplace_back(component.get());
  }
  Ref<Collider2D> otherRef(other);
  for (const Ref<Component>& receiver : receivers) {
    Component* component = receiver.get();
    if (component == nullptr || !ReceivesMessages(*component)) continue;
    Collider2D* live = otherRef.get();
    if (live == nullptr || !ReceivesMessages(*live))
      return;  // no handler ever sees a missing `other`
    component->componentType().withArgument(callback)(*component, live);
  }
}

}  // namespace

void Contacts2D::BeginTriggerContact(Collider2D& a, Collider2D& b) {
  if (!ReceivesMessages(a) || !ReceivesMessages(b)) return;
  Ref<Collider2D> aRef(a);
  Ref<Collider2D> bRef(b);
  Deliver(a.sceneObject(), Callback::OnTrigger2DEnter, b);
  if (aRef && bRef && ReceivesMessages(*aRef) && ReceivesMessages(*bRef))
    Deliver(b.sceneObject(), Callback::OnTrigger2DEnter, a);
}

}  // namespace engine
