#pragma once

// Delivery of one contact message to one side of a pair: the components of the side's collider's
// object and, when its body sits on another object, of the body's object, in attachment order.
// The world keeps each collider's receivers, with the interface each one receives a message by,
// from when its object's components or its body last changed, so a delivery neither searches nor
// casts; the receivers of one delivery are copied out first, since a receiver may add, disable or
// destroy components (and so change what the world keeps) while it runs. Each receiver gets its
// own call; `goOn` is asked before each, so a delivery stops once the pair is no longer what the
// message says.

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/log/log.h"
#include "engine/physics2d/collider2d.h"

namespace engine::detail {

// A component that receives a message, and the interface it receives it by (as void*, made from
// the interface pointer, turned back into it only for the same message).
struct MessageReceiver {
  Ref<Component> component;
  void* handler = nullptr;
};

// The receivers of one delivery: a few in place, more on the heap.
class SideReceivers {
 public:
  void Add(const MessageReceiver& receiver) {
    if (_count < _inPlace.size()) {
      _inPlace[_count] = receiver;
    } else {
      _more.push_back(receiver);
    }
    ++_count;
  }
  bool empty() const { return _count == 0; }
  std::size_t size() const { return _count; }
  const MessageReceiver& operator[](std::size_t i) const {
    return i < _inPlace.size() ? _inPlace[i] : _more[i - _inPlace.size()];
  }

 private:
  std::array<MessageReceiver, 6> _inPlace{};
  std::vector<MessageReceiver> _more;
  std::size_t _count = 0;
};

// The receivers of message `bit` (contact_phase.h) on self's side: the world's when it holds the
// collider, found afresh otherwise.
void CollectSideReceivers(Collider2D& self, std::uint8_t bit, SideReceivers& out);

// Calls `deliver(handler, self, other)` for each receiver that still receives messages (alive,
// not being destroyed, live), while `goOn()` holds; `goOn` fails once either collider is gone,
// which callers that know their pair is alive answer without looking the colliders up. An
// exception leaving a receiver goes to the unhandled-exception log and the next receiver is
// called.
template <class Handler, class Deliver, class GoOn>
void SendToSide(const SideReceivers& receivers, Collider2D& self, Collider2D& other,
                Deliver&& deliver, GoOn&& goOn) {
  for (std::size_t i = 0; i < receivers.size(); ++i) {
    Component* component = receivers[i].component.get();
    if (component == nullptr || !ReceivesMessages(*component)) continue;
    if (!goOn()) return;
    try {
      deliver(*static_cast<Handler*>(receivers[i].handler), self, other);
    } catch (...) {
      Log::Exception(std::current_exception());
    }
  }
}

// The same, collecting self's receivers of Handler's message (`bit`) from the world first.
template <class Handler, class World, class Deliver, class GoOn>
void SendToSide(World& world, std::uint8_t bit, Collider2D& self, Collider2D& other,
                Deliver&& deliver, GoOn&& goOn) {
  SideReceivers receivers;
  world.CollectReceivers(self, bit, receivers);
  SendToSide<Handler>(receivers, self, other, deliver, goOn);
}

// The same, collecting self's receivers of Handler's message first, wherever they are.
template <class Handler, class Deliver, class GoOn>
void SendToSide(std::uint8_t bit, Collider2D& self, Collider2D& other, Deliver&& deliver,
                GoOn&& goOn) {
  SideReceivers receivers;
  CollectSideReceivers(self, bit, receivers);
  SendToSide<Handler>(receivers, self, other, deliver, goOn);
}

}  // namespace engine::detail
