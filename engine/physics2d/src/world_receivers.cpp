// What the contacts of a collider need to know about its hierarchy: its body, its root, and
// which components of its side receive which contact messages, by which interface; kept until
// the world's structure or its bodies change. Only that keeping casts, once per receiver, and the
// table of what each component type receives is filled once per type.

#include "contact_delivery.h"
#include "contact_phase.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics2d/body2d.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/contact_messages.h"
#include "physics2d_world.h"

namespace engine::detail {
namespace {

// Finds which components on a collider's side, its own object and that of its body, take a given
// contact message. For a collider the world holds, Look stores the body, the root, the message
// mask and the receivers in its entry; AttachedBody, CollectReceivers and ShouldTouch call it
// before they read them. A collider without an entry, or one whose kept body is disabled or marked
// for destroy, has its body and receivers searched anew by WalkForBody and CollectFresh. MaskOf
// remembers one mask per component type, so that components with nothing to receive are passed
// over quickly.
constexpr ContactPhase kPhases[] = {ContactPhase::Enter, ContactPhase::Stay, ContactPhase::Exit};

// The component as the interface message `bit` is delivered by, or nullptr.
void* HandlerOf(Component& component, std::uint8_t bit) {
  // Each cast goes to the exact interface before the pointer becomes void*. The interfaces of one
  // component can sit at different addresses, so the result is usable only as the interface of
  // this bit.
  if (bit == MessageBit(ContactPhase::Enter, true)) {
    return dynamic_cast<IOnTrigger2DEnter*>(&component);
  }
  if (bit == MessageBit(ContactPhase::Stay, true)) {
    return dynamic_cast<IOnTrigger2DStay*>(&component);
  }
  if (bit == MessageBit(ContactPhase::Exit, true)) {
    return dynamic_cast<IOnTrigger2DExit*>(&component);
  }
  if (bit == MessageBit(ContactPhase::Enter, false)) {
    return dynamic_cast<IOnCollision2DEnter*>(&component);
  }
  if (bit == MessageBit(ContactPhase::Stay, false)) {
    return dynamic_cast<IOnCollision2DStay*>(&component);
  }
  if (bit == MessageBit(ContactPhase::Exit, false)) {
    return dynamic_cast<IOnCollision2DExit*>(&component);
  }
  return nullptr;
}

// Found afresh, for a collider the world does not hold (or no world).
void CollectFresh(const SceneObject& object, std::uint8_t bit, SideReceivers& out) {
  for (const auto& component : object.components()) {
    if (void* handler = HandlerOf(*component, bit)) {
      out.Add({Ref<Component>(component.get()), handler});
    }
  }
}

Body2D* WalkForBody(const Collider2D& collider) {
  Body2D* found = nullptr;
  collider.VisitComponentsInParents(false, [&found](Component& component) {
    auto* body = dynamic_cast<Body2D*>(&component);
    // A disabled body or one marked for destroy is passed over, and the walk goes on towards the
    // root for another.
    if (body != nullptr && body->enabled() && !body->isMarkedForDestroy()) found = body;
    return found == nullptr;
  });
  return found;
}

}  // namespace

void CollectSideReceivers(Collider2D& self, std::uint8_t bit, SideReceivers& out) {
  if (Physics2DWorld* world = Physics2DWorld::Find(); world != nullptr) {
    world->CollectReceivers(self, bit, out);
    return;
  }
  const SceneObject& object = self.sceneObject();
  CollectFresh(object, bit, out);
  // A body on the collider's own object is left out here, or its components would be collected
  // twice.
  if (const Body2D* body = WalkForBody(self); body != nullptr && &body->sceneObject() != &object) {
    CollectFresh(body->sceneObject(), bit, out);
  }
}

Body2D* Physics2DWorld::FindBody(const Collider2D& collider) {
  // As Collider2D::attachedBody, with the type test answered once per type.
  for (const Transform* at = &collider.transform(); at != nullptr; at = at->parent()) {
    for (const auto& component : at->sceneObject().components()) {
      if ((MaskOf(*component) & kIsBody) == 0) continue;
      // The static_cast holds because MaskOf sets kIsBody only for types whose dynamic_cast to
      // Body2D succeeded.
      auto& body = static_cast<Body2D&>(*component);
      if (body.enabled() && !body.isMarkedForDestroy()) return &body;
    }
  }
  return nullptr;
}

void Physics2DWorld::Look(Entry& entry) { Look(entry, World::structureVersion()); }

void Physics2DWorld::Look(Entry& entry, std::uint64_t structure) {
  // Either version moving on redoes the whole lookup, so the body, mask and receivers kept in an
  // entry belong together.
  if (entry.lookupStructure == structure && entry.lookupBodies == _bodiesVersion) return;
  entry.lookupStructure = structure;
  entry.lookupBodies = _bodiesVersion;
  Body2D* body = FindBody(*entry.collider);
  entry.body = Ref<Body2D>(body);
  // A plain pointer is kept only for a body that has a slot in the world; for others it stays null
  // and KeptBody goes through the Ref.
  entry.bodyInWorld = body != nullptr && body->_worldSlot != kNoSlot ? body : nullptr;
  // ShouldTouch compares roots to rule out a shared body cheaply.
  entry.root = &entry.transform->root();
  entry.sideMask = SideMaskOf(*entry.object, body);
  // Emptied before the early return, so a side that lost its last handler keeps no old receivers.
  entry.receivers.clear();
  if (entry.sideMask == 0) return;
  AddReceivers(*entry.object, entry.receivers);
  if (body != nullptr && &body->sceneObject() != entry.object) {
    AddReceivers(body->sceneObject(), entry.receivers);
  }
}

void Physics2DWorld::AddReceivers(const SceneObject& object, std::vector<Receiver>& out) {
  for (const auto& component : object.components()) {
    // Being a body is not a message; without this, a body with no handlers would pass the test
    // below.
    const std::uint8_t mask = static_cast<std::uint8_t>(MaskOf(*component) & ~kIsBody);
    if (mask == 0) continue;
    for (const bool trigger : {true, false}) {
      for (const ContactPhase phase : kPhases) {
        const std::uint8_t bit = MessageBit(phase, trigger);
        if ((mask & bit) != 0) {
          // One record for each message: a component with trigger enter and trigger exit is added
          // twice, each time with the pointer for that interface.
          out.push_back({Ref<Component>(component.get()), HandlerOf(*component, bit), bit});
        }
      }
    }
  }
}

Body2D* Physics2DWorld::KeptBody(const Entry& entry) {
  return entry.bodyInWorld != nullptr ? entry.bodyInWorld : entry.body.get();
}

bool Physics2DWorld::KeptBodyHolds(const Entry& entry) {
  const Body2D* body = KeptBody(entry);
  // Having no body is a valid answer and needs no new search. The state of a kept body is read at
  // the time of the call, as it may have changed since Look.
  return body == nullptr || (body->enabled() && !body->isMarkedForDestroy());
}

Body2D* Physics2DWorld::AttachedBody(const Collider2D& collider) {
  Entry* entry = EntryOf(collider);
  if (entry == nullptr) return WalkForBody(collider);
  Look(*entry);
  // If the kept body has dropped out, the walk may still find a usable one higher up.
  return KeptBodyHolds(*entry) ? KeptBody(*entry) : WalkForBody(collider);
}

void Physics2DWorld::CollectReceivers(const Collider2D& collider, std::uint8_t bit,
                                      SideReceivers& out) {
  Entry* entry = EntryOf(collider);
  if (entry != nullptr) Look(*entry);
  if (entry == nullptr || !KeptBodyHolds(*entry)) {
    // Out of the world already (its exits), or its body is on its way out: found afresh.
    const SceneObject& object = collider.sceneObject();
    CollectFresh(object, bit, out);
    const Body2D* body = WalkForBody(collider);
    if (body != nullptr && &body->sceneObject() != &object) {
      CollectFresh(body->sceneObject(), bit, out);
    }
    return;
  }
  // These stand as Look added them, the collider's object before the body's, which is also the
  // order of the fresh search above.
  for (const Receiver& receiver : entry->receivers) {
    if (receiver.bit == bit) out.Add({receiver.component, receiver.handler});
  }
}

std::uint8_t Physics2DWorld::MaskOf(const Component& component) {
  // Whether a cast succeeds depends on the type alone, so the first component of a type answers
  // for all later ones.
  const ComponentType* type = &component.componentType();
  const auto found = _handlerMasks.find(type);
  if (found != _handlerMasks.end()) return found->second;
  // HandlerOf wants a mutable component, but here its result is only compared with null.
  auto& any = const_cast<Component&>(component);
  std::uint8_t mask = dynamic_cast<const Body2D*>(&component) != nullptr ? kIsBody : 0;
  for (const bool trigger : {true, false}) {
    for (const ContactPhase phase : kPhases) {
      const std::uint8_t bit = MessageBit(phase, trigger);
      if (HandlerOf(any, bit) != nullptr) mask |= bit;
    }
  }
  _handlerMasks.emplace(type, mask);
  return mask;
}

std::uint8_t Physics2DWorld::SideMask(Collider2D& collider) {
  if (Entry* entry = EntryOf(collider)) return SideMask(*entry);
  return SideMaskOf(collider.sceneObject(), FindBody(collider));  // out of the world already
}

std::uint8_t Physics2DWorld::SideMaskOf(const SceneObject& object, const Body2D* body) {
  std::uint8_t mask = 0;
  for (const auto& component : object.components()) mask |= MaskOf(*component);
  if (body != nullptr && &body->sceneObject() != &object) {
    for (const auto& component : body->sceneObject().components()) mask |= MaskOf(*component);
  }
  // With the body bit removed, zero means that nobody on this side listens, which Look relies on
  // to skip the receivers.
  return static_cast<std::uint8_t>(mask & ~kIsBody);
}

bool Physics2DWorld::ShouldTouch(Entry& a, Entry& b, std::uint64_t structure) {
  // These tests need no lookup, so they run before the hierarchy is searched.
  if (a.collider == nullptr || b.collider == nullptr) return false;
  if (a.doomed || b.doomed) return false;
  if (a.object == b.object) return false;
  if (!LayersCollide(a.layer, b.layer)) return false;
  // Only colliders of one hierarchy can share a body.
  Look(a, structure);
  Look(b, structure);
  if (a.root != b.root) return true;
  const Body2D* bodyA = KeptBody(a);
  // Within one hierarchy, two colliders without a body may touch, and so may one with a body and
  // one without; two parts of the same body may not.
  return bodyA == nullptr || bodyA != KeptBody(b);
}

}  // namespace engine::detail
