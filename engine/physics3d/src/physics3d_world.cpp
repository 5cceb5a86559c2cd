/*
 * Moves the bodies, finds which colliders overlap and tells the components on both sides when a
 * contact begins or ends. Step drives this: it integrates, rebuilds each live collider's shape,
 * compares a sweep with _contacts, and passes the differences to Begin, DeliverEnter and End.
 * Contacts also end between steps, when Remove takes a collider out. Handlers can call back into
 * the world, so state is updated before a message goes out and looked up again afterwards.
 */
#include "physics3d_world.h"

#include <algorithm>
#include <utility>

#include "engine/core/engine_context.h"
#include "engine/core/messages.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics3d/body3d.h"
#include "engine/physics3d/collider3d.h"
#include "engine/physics3d/contact_messages.h"

namespace engine::detail {
namespace {

constexpr std::uint8_t kSideA = 1;
constexpr std::uint8_t kSideB = 2;

// The components of the collider's object and, when its body sits elsewhere, of the body's.
template <class Handler>
std::vector<Ref<Component>> SideReceivers(const Collider3D& self) {
  std::vector<Ref<Component>> receivers;
  Messages::CollectReceivers<Handler>(self.sceneObject(), receivers);
  if (const Body3D* body = self.attachedBody();
      body != nullptr && &body->sceneObject() != &self.sceneObject()) {
    Messages::CollectReceivers<Handler>(body->sceneObject(), receivers);
  }
  return receivers;
}

template <class Handler, class Call, class GoOn>
void SendToSide(Collider3D& self, Collider3D& other, Call call, GoOn goOn) {
  const std::vector<Ref<Component>> receivers = SideReceivers<Handler>(self);
  const Ref<Collider3D> selfRef(self);
  const Ref<Collider3D> otherRef(other);
  Messages::Send<Handler>(
      receivers, [&](Handler& handler) { call(handler, *otherRef); },
      [&] { return selfRef && otherRef && goOn(); });
}

}  // namespace

Physics3DWorld* Physics3DWorld::Find() {
  EngineContext* context = EngineContext::Current();
  return context != nullptr ? context->Find<Physics3DWorld>() : nullptr;
}

Physics3DWorld& Physics3DWorld::Get() { return EngineContext::Required().Get<Physics3DWorld>(); }

// Puts the smaller id in the high half, so both orders of a pair give one key: ids 7 and 3 give (3
// << 32) | 7 = 12884901895. Sorted keys therefore run by smaller id, then larger, which sets the
// order of enters.
std::uint64_t Physics3DWorld::PairKey(InstanceId a, InstanceId b) {
  const auto lo = static_cast<std::uint32_t>(std::min(a, b));
  const auto hi = static_cast<std::uint32_t>(std::max(a, b));
  return (static_cast<std::uint64_t>(lo) << 32) | hi;
}

// Adding twice does nothing. The slot stays with the collider until Remove, because contacts store
// it by number; a reference to an Entry would not survive the vector growing.
void Physics3DWorld::Add(Collider3D& collider) {
  if (collider._worldSlot != kNoSlot) return;
  std::uint32_t slot = 0;
  if (!_freeEntries.empty()) {
    slot = _freeEntries.back();
    _freeEntries.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(_entries.size());
    _entries.emplace_back();
  }
  _entries[slot].collider = &collider;
  _entries[slot].id = collider.id();
  _entries[slot].liveIndex = static_cast<std::uint32_t>(_live.size());
  _live.push_back(slot);
  collider._worldSlot = slot;
}

void Physics3DWorld::Remove(Collider3D& collider) {
  const std::uint32_t slot = collider._worldSlot;
  if (slot == kNoSlot) return;
  std::vector<std::uint64_t> contacts = std::move(_entries[slot].contacts);
  const std::uint32_t lastSlot = _live.back();
  // The last live slot fills the gap: with _live = {0, 1, 2}, removing slot 0 leaves {2, 1} and
  // entry 2 gets liveIndex 0. If the slot is itself last, both writes change nothing.
  _live[_entries[slot].liveIndex] = lastSlot;
  _entries[lastSlot].liveIndex = _entries[slot].liveIndex;
  _live.pop_back();
  _entries[slot] = Entry{};
  _freeEntries.push_back(slot);
  collider._worldSlot = kNoSlot;
  EndAll(std::move(contacts));
}

void Physics3DWorld::Add(Body3D& body) {
  if (body._worldSlot != kNoSlot) return;
  body._worldSlot = static_cast<std::uint32_t>(_bodies.size());
  _bodies.push_back(&body);
}

void Physics3DWorld::Remove(Body3D& body) {
  if (body._worldSlot == kNoSlot) return;
  Body3D* last = _bodies.back();
  _bodies[body._worldSlot] = last;
  last->_worldSlot = body._worldSlot;
  _bodies.pop_back();
  // Must come after the swap: when body is also the last one, the swap has just written its old
  // slot back.
  body._worldSlot = kNoSlot;
}

// One of the two must be a trigger, and colliders on one object or under one body ignore each
// other; two without bodies can meet. usable is tested first because a freed entry has a null
// collider.
bool Physics3DWorld::ShouldTouch(const Entry& a, const Entry& b) const {
  if (!a.usable || !b.usable) return false;
  if (!a.collider->isTrigger() && !b.collider->isTrigger()) return false;
  if (&a.collider->sceneObject() == &b.collider->sceneObject()) return false;
  const Body3D* body = a.collider->attachedBody();
  return body == nullptr || body != b.collider->attachedBody();
}

void Physics3DWorld::Integrate(float dt) {
  for (Body3D* body : _bodies) {
    if (body->_isKinematic) continue;
    if (body->_velocity != Vec3::zero) body->SetPosition(body->position() + body->_velocity * dt);
    const float rate = body->_angularVelocity.magnitude();
    // Guards the division by rate. Angles are in degrees: 90 about z with dt 0.02 turns the body
    // by 1.8.
    if (rate > 0.0f) {
      body->SetRotation(Quat::AngleAxis(rate * dt, body->_angularVelocity / rate) *
                        body->rotation());
    }
  }
}

void Physics3DWorld::Step(float dt) {
  Integrate(dt);
  std::vector<Ref<Collider3D>> doomed;
  _sweep.clear();
  for (const std::uint32_t slot : _live) {
    Entry& entry = _entries[slot];
    entry.usable = false;
    if (entry.collider->isMarkedForDestroy()) {
      // Only noted here: ending contacts sends messages, and a handler that adds or removes
      // colliders would change _live under this loop.
      if (!entry.contacts.empty()) doomed.emplace_back(entry.collider);
      continue;
    }
    entry.collider->BuildShape(entry.shape);
    // NaN bounds would break the ordering std::sort relies on. A collider left out of the sweep is
    // not found touching, so its contacts end in this step.
    entry.usable = entry.shape.finite();
    if (entry.usable) _sweep.push_back(slot);
  }
  for (const Ref<Collider3D>& collider : doomed) {
    if (!collider || collider->_worldSlot == kNoSlot) continue;
    EndAll(std::exchange(_entries[collider->_worldSlot].contacts, {}));
  }

  // Sweep along x: a box meets only the boxes that start before it ends.
  std::sort(_sweep.begin(), _sweep.end(), [this](std::uint32_t a, std::uint32_t b) {
    return _entries[a].shape.boundsMin.x < _entries[b].shape.boundsMin.x;
  });
  for (auto& [key, contact] : _contacts) contact.touching = false;
  std::vector<std::pair<std::uint64_t, std::pair<std::uint32_t, std::uint32_t>>> began;
  // The exits sent above may have removed a collider whose slot is still in _sweep. Its entry was
  // reset with usable false, and a collider that takes over the slot keeps that until the next
  // step, so ShouldTouch rejects it.
  for (std::size_t i = 0; i < _sweep.size(); ++i) {
    const Entry& a = _entries[_sweep[i]];
    for (std::size_t j = i + 1; j < _sweep.size(); ++j) {
      const Entry& b = _entries[_sweep[j]];
      // Later boxes start no further left, so none can reach a. If a ends at 2 and the next boxes
      // start at 1, 2 and 3, the third stops the loop.
      if (b.shape.boundsMin.x > a.shape.boundsMax.x) break;
      if (!ShouldTouch(a, b) || !Overlaps(a.shape, b.shape)) continue;
      const std::uint64_t key = PairKey(a.id, b.id);
      const auto found = _contacts.find(key);
      if (found != _contacts.end()) {
        found->second.touching = true;
      } else {
        const bool aOlder = a.id < b.id;
        began.push_back({key, {aOlder ? _sweep[i] : _sweep[j], aOlder ? _sweep[j] : _sweep[i]}});
      }
    }
  }
  std::vector<std::pair<std::uint64_t, std::uint64_t>> ended;  // serial, key
  for (const auto& [key, contact] : _contacts) {
    if (!contact.touching) ended.emplace_back(contact.serial, key);
  }
  std::sort(began.begin(), began.end());
  std::sort(ended.begin(), ended.end());
  // Every new contact is recorded before the first enter goes out, since a handler could remove a
  // collider that a later Begin would read from its slot.
  for (const auto& [key, slots] : began) Begin(key, slots.first, slots.second);
  for (const auto& [key, slots] : began) DeliverEnter(key);
  for (const auto& [serial, key] : ended) End(key);
}

void Physics3DWorld::Begin(std::uint64_t key, std::uint32_t slotA, std::uint32_t slotB) {
  Contact contact;
  contact.a = Ref<Collider3D>(_entries[slotA].collider);
  contact.b = Ref<Collider3D>(_entries[slotB].collider);
  contact.slotA = slotA;
  contact.slotB = slotB;
  contact.serial = _nextSerial++;
  contact.touching = true;
  _contacts.emplace(key, contact);
  _entries[slotA].contacts.push_back(key);
  _entries[slotB].contacts.push_back(key);
}

void Physics3DWorld::DeliverEnter(std::uint64_t key) {
  auto found = _contacts.find(key);
  if (found == _contacts.end()) return;
  const std::uint64_t serial = found->second.serial;
  auto alive = [this, key, serial] {
    const auto at = _contacts.find(key);
    return at != _contacts.end() && at->second.serial == serial;
  };
  for (const std::uint8_t side : {kSideA, kSideB}) {
    if (!alive()) return;
    Contact& contact = _contacts.find(key)->second;
    Collider3D* self = (side == kSideA ? contact.a : contact.b).get();
    Collider3D* other = (side == kSideA ? contact.b : contact.a).get();
    if (self == nullptr || other == nullptr) return;
    // Set before sending, so that if a handler ends the contact midway, End still sends this side
    // its exit. A side not yet reached then gets neither message.
    contact.entered |= side;
    const Ref<Collider3D> selfRef(self);
    const Ref<Collider3D> otherRef(other);
    SendToSide<IOnTrigger3DEnter>(
        *self, *other,
        [](IOnTrigger3DEnter& handler, Collider3D& o) { handler.OnTrigger3DEnter(o); },
        [&] { return alive() && ReceivesMessages(*selfRef) && ReceivesMessages(*otherRef); });
  }
}

void Physics3DWorld::End(std::uint64_t key) {
  const auto found = _contacts.find(key);
  if (found == _contacts.end()) return;
  // Copied and erased before the exits go out, so a nested End for the same key returns at its
  // lookup.
  const Contact contact = found->second;
  _contacts.erase(found);
  for (const std::uint32_t slot : {contact.slotA, contact.slotB}) {
    std::vector<std::uint64_t>& list = _entries[slot].contacts;
    const auto at = std::find(list.begin(), list.end(), key);
    if (at != list.end()) list.erase(at);
  }
  for (const std::uint8_t side : {kSideA, kSideB}) {
    if ((contact.entered & side) == 0) continue;
    Collider3D* self = (side == kSideA ? contact.a : contact.b).get();
    Collider3D* other = (side == kSideA ? contact.b : contact.a).get();
    if (self == nullptr || other == nullptr) return;
    // Unlike enters, exits do not depend on ReceivesMessages, so a collider that was just switched
    // off can still hear its contacts end.
    SendToSide<IOnTrigger3DExit>(
        *self, *other, [](IOnTrigger3DExit& handler, Collider3D& o) { handler.OnTrigger3DExit(o); },
        [] { return true; });
  }
}

// Takes the keys by value because End erases from the entries' own lists. Sorting by serial ends
// the contacts in the order they began.
void Physics3DWorld::EndAll(std::vector<std::uint64_t> keys) {
  std::vector<std::pair<std::uint64_t, std::uint64_t>> bySerial;
  for (const std::uint64_t key : keys) {
    const auto found = _contacts.find(key);
    if (found != _contacts.end()) bySerial.emplace_back(found->second.serial, key);
  }
  std::sort(bySerial.begin(), bySerial.end());
  for (const auto& [serial, key] : bySerial) End(key);
}

}  // namespace engine::detail
