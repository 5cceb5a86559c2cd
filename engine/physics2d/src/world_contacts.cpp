// Contacts of the 2D world: judging pairs in the step, and delivering enters, stays and exits.

#include <algorithm>
#include <span>
#include <utility>

#include "contact_delivery.h"
#include "contact_phase.h"
#include "engine/core/world.h"
#include "engine/physics2d/body2d.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/collision2d.h"
#include "engine/physics2d/contact_messages.h"
#include "physics2d_world.h"

namespace engine::detail {
namespace {

// UpdateContacts judges the pairs and DeliverMessages then tells the handlers. The first marks
// contacts that no longer hold as ending and starts new ones through BeginContact; the second
// sends enters for the contacts just begun, stays for the older ones still in force and exits for
// the marked ones. Both work on the same contact slots through _order and _began. The slot of an
// ended contact is only queued, and ReleaseFreedContacts makes it reusable later. Since handlers
// can end contacts while messages go out, delivery checks a handle of slot and generation again
// before each side.
constexpr std::uint8_t kSideA = 1;
// Separate bits, because Contact::entered gathers them: 1 after the first side's turn, 3 after
// both.
constexpr std::uint8_t kSideB = 2;

// A collider without a body counts as standing still, so SendCollision can subtract without a
// special case.
Vec2 VelocityOf(const Body2D* body) { return body != nullptr ? body->velocity() : Vec2(); }

template <class GoOn>
void SendTrigger(Physics2DWorld& world, ContactPhase phase, Collider2D& self, Collider2D& other,
                 GoOn&& goOn) {
  // The interface named in each case has to be the one HandlerOf pairs with this bit.
  const std::uint8_t bit = MessageBit(phase, true);
  switch (phase) {
    case ContactPhase::Enter:
      SendToSide<IOnTrigger2DEnter>(
          world, bit, self, other,
          [](IOnTrigger2DEnter& handler, Collider2D&, Collider2D& o) {
            handler.OnTrigger2DEnter(o);
          },
          goOn);
      break;
    case ContactPhase::Stay:
      SendToSide<IOnTrigger2DStay>(
          world, bit, self, other,
          [](IOnTrigger2DStay& handler, Collider2D&, Collider2D& o) { handler.OnTrigger2DStay(o); },
          goOn);
      break;
    case ContactPhase::Exit:
      SendToSide<IOnTrigger2DExit>(
          world, bit, self, other,
          [](IOnTrigger2DExit& handler, Collider2D&, Collider2D& o) { handler.OnTrigger2DExit(o); },
          goOn);
      break;
  }
}

// The record is made again for each receiver: an earlier one may have removed a body.
template <class Handler, class Call, class GoOn>
void SendCollision(Physics2DWorld& world, ContactPhase phase, Collider2D& self, Collider2D& other,
                   std::span<const ContactPoint2D> contacts, Call call, GoOn&& goOn) {
  SendToSide<Handler>(
      world, MessageBit(phase, false), self, other,
      [&](Handler& handler, Collider2D& s, Collider2D& o) {
        Body2D* body = world.AttachedBody(o);
        Body2D* ownBody = world.AttachedBody(s);
        // The velocity is the other side's minus the receiver's own: a receiver moving at (3, 0)
        // against a collider without a body gets (-3, 0).
        call(handler,
             Collision2D(o, s, body, ownBody, VelocityOf(body) - VelocityOf(ownBody), contacts));
      },
      goOn);
}

template <class GoOn>
void SendCollision(Physics2DWorld& world, ContactPhase phase, Collider2D& self, Collider2D& other,
                   Vec2 point, GoOn&& goOn) {
  // The span below views this local, so it has to live until the send is over.
  const ContactPoint2D contact{point};
  const std::span<const ContactPoint2D> touching(&contact, 1);
  switch (phase) {
    case ContactPhase::Enter:
      SendCollision<IOnCollision2DEnter>(
          world, phase, self, other, touching,
          [](IOnCollision2DEnter& h, const Collision2D& c) { h.OnCollision2DEnter(c); }, goOn);
      break;
    case ContactPhase::Stay:
      SendCollision<IOnCollision2DStay>(
          world, phase, self, other, touching,
          [](IOnCollision2DStay& h, const Collision2D& c) { h.OnCollision2DStay(c); }, goOn);
      break;
    case ContactPhase::Exit:
      // An exit carries no contact points; the zero point EndContact passes in is dropped here.
      SendCollision<IOnCollision2DExit>(
          world, phase, self, other, {},
          [](IOnCollision2DExit& h, const Collision2D& c) { h.OnCollision2DExit(c); }, goOn);
      break;
  }
}

template <class GoOn>
void Send(Physics2DWorld& world, ContactPhase phase, bool trigger, Collider2D& self,
          Collider2D& other, Vec2 point, GoOn&& goOn) {
  // The point matters only to collisions; trigger handlers get just the other collider.
  if (trigger) {
    SendTrigger(world, phase, self, other, goOn);
  } else {
    SendCollision(world, phase, self, other, point, goOn);
  }
}

// The centre of the two shapes' overlapping bounds.
Vec2 ContactPointOf(const Shape2& a, const Shape2& b) {
  // Bounds (0, 0) to (4, 2) and (3, 1) to (6, 5) share (3, 1) to (4, 2), which gives (3.5, 1.5).
  // As only bounds are used, the point can lie off slanted or concave shapes.
  return Aabb2{Vec2::Max(a.bounds.min, b.bounds.min), Vec2::Min(a.bounds.max, b.bounds.max)}
      .center();
}

}  // namespace

std::vector<std::pair<InstanceId, InstanceId>> Physics2DWorld::ContactPairs() const {
  std::vector<std::pair<InstanceId, InstanceId>> pairs;
  for (const Contact& contact : _contacts) {
    if (!contact.live || contact.ending) continue;
    // UpdateContacts puts the lower id in slot A, so each pair reads (lower, higher).
    pairs.emplace_back(_entries[contact.slotA].id, _entries[contact.slotB].id);
  }
  std::sort(pairs.begin(), pairs.end());
  return pairs;
}

// The links of one collider are enough, as BeginContact links a contact from both. An ending
// contact does not count, so a pair that changed between trigger and collision can begin again
// while its old contact still waits for its exit.
bool Physics2DWorld::InForce(const Entry& entry, std::uint64_t key) const {
  for (const ContactLink& link : entry.contacts) {
    if (link.key != key) continue;
    const Contact& contact = _contacts[link.slot];
    if (contact.live && !contact.ending) return true;
  }
  return false;
}

void Physics2DWorld::ReleaseFreedContacts() {
  if (_releasedSlots.empty()) return;
  // Dead slots must leave _order before they become free. A slot reused too early would be live
  // again, and its old place in _order would list the new contact twice.
  _order.erase(std::remove_if(_order.begin(), _order.end(),
                              [this](std::uint32_t slot) { return !_contacts[slot].live; }),
               _order.end());
  _freeContacts.insert(_freeContacts.end(), _releasedSlots.begin(), _releasedSlots.end());
  _releasedSlots.clear();
}

void Physics2DWorld::UpdateContacts() {
  UpdateNear();
  // Nothing in this pass adds components or moves objects between parents.
  const std::uint64_t structure = World::structureVersion();
  // Contacts in force whose colliders changed: still touching, of the same kind?
  for (const std::uint32_t slot : _order) {
    Contact& contact = _contacts[slot];
    if (!contact.live || contact.ending) continue;
    if (!_reach[contact.slotA].moved && !_reach[contact.slotB].moved) continue;
    Entry& a = _entries[contact.slotA];
    Entry& b = _entries[contact.slotB];
    // The rules on layers and bodies come first, so the exact shape test runs only for pairs that
    // may touch at all.
    const bool touching = ShouldTouch(a, b, structure) && Overlaps(a.shape, b.shape);
    // If a collider of a collision contact turns into a trigger, true differs from false and the
    // contact ends although the shapes still touch. The pair then gets its trigger enter before
    // its collision exit, because DeliverMessages sends enters first.
    if (touching && (a.trigger || b.trigger) == contact.trigger) continue;
    // Ended, or of the other kind now: the search below begins the new kind anew.
    contact.ending = true;
    // _inForce counts live contacts that are not ending; EndContact therefore leaves it alone for
    // a contact already marked here.
    --_inForce;
  }

  // New pairs: every changed collider against its near ones.
  _newPairs.clear();
  for (const std::uint32_t slot : _moved) {
    Entry& entry = _entries[slot];
    if (entry.collider == nullptr || entry.proxy == DynamicTree2::kNull) continue;
    const Aabb2 bounds = entry.shape.bounds;
    for (const std::uint32_t other : entry.near) {
      const Reach& reach = _reach[other];
      // If slots 3 and 7 both changed, 7 skips 3 here and 3 finds 7. If only 7 changed, it finds 3
      // itself.
      if (reach.moved && other < slot) continue;  // both changed: found from the lower slot
      if (!bounds.Overlaps(reach.bounds)) continue;
      const std::uint64_t key = PairKey(entry.id, reach.id);
      if (InForce(entry, key)) continue;
      // The older collider first, as everywhere a pair is judged.
      Entry& near = _entries[other];
      const bool entryOlder = entry.id < near.id;
      const Entry& older = entryOlder ? entry : near;
      const Entry& newer = entryOlder ? near : entry;
      if (!ShouldTouch(entry, near, structure) || !Overlaps(older.shape, newer.shape)) continue;
      // Only noted for now: the contacts begin after the search, in an order that does not depend
      // on _moved.
      _newPairs.push_back({key, entryOlder ? slot : other, entryOlder ? other : slot});
    }
  }
  // Both loops above read these flags, so they can be cleared only now.
  for (const std::uint32_t slot : _moved) _reach[slot].moved = false;
  _moved.clear();

  // Sorting by key fixes the order of the serials and of the messages, and brings equal keys
  // together for the unique below.
  std::sort(_newPairs.begin(), _newPairs.end(),
            [](const NewPair& x, const NewPair& y) { return x.key < y.key; });
  _newPairs.erase(std::unique(_newPairs.begin(), _newPairs.end(),
                              [](const NewPair& x, const NewPair& y) { return x.key == y.key; }),
                  _newPairs.end());
  _began.clear();
  for (const NewPair& pair : _newPairs) {
    // One trigger is enough to make it a trigger contact for both sides.
    BeginContact(pair, _entries[pair.slotA].trigger || _entries[pair.slotB].trigger);
  }
}

void Physics2DWorld::BeginContact(const NewPair& pair, bool trigger) {
  std::uint32_t slot = 0;
  if (!_freeContacts.empty()) {
    slot = _freeContacts.back();
    _freeContacts.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(_contacts.size());
    _contacts.emplace_back();
  }
  // Taken after the emplace_back, which may move the whole array.
  Contact& contact = _contacts[slot];
  // The generation outlives the reset, because it tells old handles from the new contact: a handle
  // made at generation 4 stays invalid once EndContact has raised it to 5.
  const std::uint32_t generation = contact.generation;
  contact = Contact{};
  contact.generation = generation;
  contact.a = Ref<Collider2D>(_entries[pair.slotA].collider);
  contact.b = Ref<Collider2D>(_entries[pair.slotB].collider);
  contact.slotA = pair.slotA;
  contact.slotB = pair.slotB;
  contact.key = pair.key;
  // Unlike slots, serials are not handed out again, so they give the contacts' age.
  contact.serial = _nextSerial++;
  contact.trigger = trigger;
  contact.live = true;
  contact.fresh = true;
  ++_inForce;
  _order.push_back(slot);
  _began.push_back(slot);
  _entries[pair.slotA].contacts.push_back({pair.key, slot});
  _entries[pair.slotB].contacts.push_back({pair.key, slot});
}

bool Physics2DWorld::Alive(ContactHandle handle) const {
  const Contact& contact = _contacts[handle.slot];
  return contact.live && contact.generation == handle.generation;
}

bool Physics2DWorld::BothReceive(ContactHandle handle, std::uint32_t a, std::uint32_t b) const {
  // A live contact's colliders are still in the world, in the slots it began with.
  return Alive(handle) && ReceivesMessages(*_entries[a].collider) &&
         ReceivesMessages(*_entries[b].collider);
}

void Physics2DWorld::DeliverMessages() {
  for (const std::uint32_t slot : _began) {
    if (_contacts[slot].live) DeliverEnter(slot);
  }
  // Stays and exits go over the contacts present now, in the order they began; handlers may
  // end any of them on the way.
  const std::size_t count = _order.size();
  for (std::size_t i = 0; i < count; ++i) {
    const Contact& contact = _contacts[_order[i]];
    // Fresh contacts had their enter in this pass and ending ones get their exit below, so neither
    // gets a stay.
    if (contact.live && !contact.fresh && !contact.ending) DeliverStay(_order[i]);
  }
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t slot = _order[i];
    if (_contacts[slot].live && _contacts[slot].ending) EndContact(slot);
  }
  // Cleared only after the stays, or a contact would get its enter and its first stay in the same
  // pass.
  for (const std::uint32_t slot : _began) _contacts[slot].fresh = false;
  _began.clear();
}

void Physics2DWorld::DeliverEnter(std::uint32_t slot) {
  const ContactHandle handle = HandleOf(slot);
  for (const std::uint8_t side : {kSideA, kSideB}) {
    // A contact alive is one whose colliders are both still in the world.
    if (!Alive(handle)) return;
    // Fetched again for each side, since the handlers of the first side may have changed the
    // contacts.
    Contact& contact = _contacts[slot];
    // Set before the send and even when nobody listens, because EndContact sends exits only to
    // sides marked here. If a handler of side A ends the contact, A gets its exit and B gets
    // neither enter nor exit.
    contact.entered |= side;
    const std::uint32_t selfSlot = side == kSideA ? contact.slotA : contact.slotB;
    const std::uint32_t otherSlot = side == kSideA ? contact.slotB : contact.slotA;
    Entry& self = _entries[selfSlot];
    Entry& other = _entries[otherSlot];
    // With no listener on this side, the contact point need not be worked out.
    if ((SideMask(self) & MessageBit(ContactPhase::Enter, contact.trigger)) == 0) continue;
    Send(*this, ContactPhase::Enter, contact.trigger, *self.collider, *other.collider,
         ContactPointOf(self.shape, other.shape),
         [this, handle, selfSlot, otherSlot] { return BothReceive(handle, selfSlot, otherSlot); });
  }
}

void Physics2DWorld::DeliverStay(std::uint32_t slot) {
  const ContactHandle handle = HandleOf(slot);
  for (const std::uint8_t side : {kSideA, kSideB}) {
    // A handler of the first side may have ended the contact; the second side then gets no stay.
    if (!Alive(handle)) return;
    const Contact& contact = _contacts[slot];
    const std::uint32_t selfSlot = side == kSideA ? contact.slotA : contact.slotB;
    const std::uint32_t otherSlot = side == kSideA ? contact.slotB : contact.slotA;
    Entry& self = _entries[selfSlot];
    Entry& other = _entries[otherSlot];
    // The kind is the one the contact began with, even if a handler has since changed a collider's
    // trigger flag.
    if ((SideMask(self) & MessageBit(ContactPhase::Stay, contact.trigger)) == 0) continue;
    Send(*this, ContactPhase::Stay, contact.trigger, *self.collider, *other.collider,
         ContactPointOf(self.shape, other.shape),
         [this, handle, selfSlot, otherSlot] { return BothReceive(handle, selfSlot, otherSlot); });
  }
}

void Physics2DWorld::EndContact(std::uint32_t slot) {
  Contact& contact = _contacts[slot];
  // A handler may already have ended a contact that a caller still has in its list; the second
  // call does nothing.
  if (!contact.live) return;
  // Copied out because the slot is cleared below, while the exits still need both colliders.
  const Ref<Collider2D> a = contact.a;
  const Ref<Collider2D> b = contact.b;
  const std::uint8_t entered = contact.entered;
  const bool trigger = contact.trigger;
  // Taken out before anyone hears of it, so handlers see the world without it.
  if (!contact.ending) --_inForce;
  RemoveFrom(_entries[contact.slotA].contacts, slot);
  RemoveFrom(_entries[contact.slotB].contacts, slot);
  contact.live = false;
  contact.a.reset();
  contact.b.reset();
  // This makes Alive fail, which also stops an enter or stay of this contact that is still being
  // delivered.
  ++contact.generation;
  _releasedSlots.push_back(slot);

  for (const std::uint8_t side : {kSideA, kSideB}) {
    if ((entered & side) == 0) continue;
    Collider2D* self = (side == kSideA ? a : b).get();
    Collider2D* other = (side == kSideA ? b : a).get();
    // Asked for each side, since the first side's exit handlers may destroy either collider.
    if (self == nullptr || other == nullptr) return;
    if ((SideMask(*self) & MessageBit(ContactPhase::Exit, trigger)) == 0) continue;
    // BothReceive would refuse here, as the contact is no longer alive; exits go on as long as
    // both colliders exist.
    Send(*this, ContactPhase::Exit, trigger, *self, *other, Vec2(), [&a, &b] { return a && b; });
  }
}

void Physics2DWorld::EndContactsOf(std::vector<std::uint32_t> contactSlots) {
  // Oldest first, by serial: a reused slot 0 can hold a younger contact than slot 5.
  std::sort(contactSlots.begin(), contactSlots.end(), [this](std::uint32_t x, std::uint32_t y) {
    return _contacts[x].serial < _contacts[y].serial;
  });
  for (const std::uint32_t slot : contactSlots) EndContact(slot);
}

}  // namespace engine::detail
