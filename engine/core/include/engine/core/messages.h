#pragma once

// Messages from an engine module to the components of an object. A module declares each kind of
// message it sends as an interface with one method, taking the message's argument:
//
//   class IOnTrigger2DEnter {
//    public:
//     virtual void OnTrigger2DEnter(Collider2D& other) = 0;
//   };
//
// and a component receives it by implementing that interface. A method with another argument
// type does not override it, so the component stays abstract and cannot be added: a wrong
// signature does not compile. The core knows no kinds of message.

#include <exception>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"

namespace engine::Messages {

// Appends, as refs, the components of `object` that implement Handler, in attachment order. The
// refs let a delivery go on safely when a receiver adds, disables or destroys components.
template <class Handler>
void CollectReceivers(const SceneObject& object, std::vector<Ref<Component>>& out) {
  for (const auto& component : object.components()) {
    if (dynamic_cast<Handler*>(component.get()) != nullptr) out.emplace_back(component.get());
  }
}

// Calls `deliver(handler)` for each collected receiver that still receives messages (alive, not
// being destroyed, live), while `goOn()` holds. An exception leaving a receiver goes to the
// unhandled-exception log and the next receiver is called.
template <class Handler, class Deliver, class GoOn>
void Send(const std::vector<Ref<Component>>& receivers, Deliver&& deliver, GoOn&& goOn) {
  for (const Ref<Component>& receiver : receivers) {
    Component* component = receiver.get();
    if (component == nullptr || !ReceivesMessages(*component)) continue;
    if (!goOn()) return;
    try {
      deliver(*dynamic_cast<Handler*>(component));
    } catch (...) {
      Log::Exception(std::current_exception());
    }
  }
}

}  // namespace engine::Messages
