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

std::uint64_t Physics3DWorld::PairKey(InstanceId a, InstanceId b) {
  const auto lo = static_cast<std::uint32_t>(std::min(a, b));
  const auto hi = static_cast<std::uint32_t>(std::max(a, b));
  return (static_cast<std::uint64_t>(lo) << 32) | hi;
}

void Physics3DWorld::Add(Collider3D& collider) {
  if (collider.worldSlot_ != kNoSlot) return;
  std::uint32_t slot = 0;
  if (!freeEntries_.empty()) {
    slot = freeEntries_.back();
    freeEntries_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(entries_.size());
    entries_.emplace_back();
  }
  entries_[slot].collider = &collider;
  entries_[slot].id = collider.id();
  live_.push_back(slot);
  collider.worldSlot_ = slot;
}

void Physics3DWorld::Remove(Collider3D& collider) {
  const std::uint32_t slot = collider.worldSlot_;
  if (slot == kNoSlot) return;
  std::vector<std::uint64_t> contacts = std::move(entries_[slot].contacts);
  entries_[slot] = Entry{};
  live_.erase(std::find(live_.begin(), live_.end(), slot));
  freeEntries_.push_back(slot);
  collider.worldSlot_ = kNoSlot;
  EndAll(std::move(contacts));
}

void Physics3DWorld::Add(Body3D& body) {
  if (body.worldSlot_ != kNoSlot) return;
  body.worldSlot_ = static_cast<std::uint32_t>(bodies_.size());
  bodies_.push_back(&body);
}

void Physics3DWorld::Remove(Body3D& body) {
  if (body.worldSlot_ == kNoSlot) return;
  Body3D* last = bodies_.back();
  bodies_[body.worldSlot_] = last;
  last->worldSlot_ = body.worldSlot_;
  bodies_.pop_back();
  body.worldSlot_ = kNoSlot;
}

bool Physics3DWorld::ShouldTouch(const Entry& a, const Entry& b) const {
  if (!a.usable || !b.usable) return false;
  if (!a.collider->isTrigger() && !b.collider->isTrigger()) return false;
  if (&a.collider->sceneObject() == &b.collider->sceneObject()) return false;
  const Body3D* body = a.collider->attachedBody();
  return body == nullptr || body != b.collider->attachedBody();
}

void Physics3DWorld::Integrate(float dt) {
  for (Body3D* body : bodies_) {
    if (body->isKinematic_) continue;
    if (body->velocity_ != Vec3::zero) body->SetPosition(body->position() + body->velocity_ * dt);
    const float rate = body->angularVelocity_.magnitude();
    if (rate > 0.0f) {
      body->SetRotation(Quat::AngleAxis(rate * dt, body->angularVelocity_ / rate) *
                        body->rotation());
    }
  }
}

void Physics3DWorld::Step(float dt) {
  Integrate(dt);
  std::vector<Ref<Collider3D>> doomed;
  sweep_.clear();
  for (const std::uint32_t slot : live_) {
    Entry& entry = entries_[slot];
    entry.usable = false;
    if (entry.collider->isMarkedForDestroy()) {
      if (!entry.contacts.empty()) doomed.emplace_back(entry.collider);
      continue;
    }
    entry.collider->BuildShape(entry.shape);
    entry.usable = entry.shape.finite();
    if (entry.usable) sweep_.push_back(slot);
  }
  for (const Ref<Collider3D>& collider : doomed) {
    if (!collider || collider->worldSlot_ == kNoSlot) continue;
    EndAll(std::exchange(entries_[collider->worldSlot_].contacts, {}));
  }

  // Sweep along x: a box meets only the boxes that start before it ends.
  std::sort(sweep_.begin(), sweep_.end(), [this](std::uint32_t a, std::uint32_t b) {
    return entries_[a].shape.boundsMin.x < entries_[b].shape.boundsMin.x;
  });
  for (auto& [key, contact] : contacts_) contact.touching = false;
  std::vector<std::pair<std::uint64_t, std::pair<std::uint32_t, std::uint32_t>>> began;
  for (std::size_t i = 0; i < sweep_.size(); ++i) {
    const Entry& a = entries_[sweep_[i]];
    for (std::size_t j = i + 1; j < sweep_.size(); ++j) {
      const Entry& b = entries_[sweep_[j]];
      if (b.shape.boundsMin.x > a.shape.boundsMax.x) break;
      if (!ShouldTouch(a, b) || !Overlaps(a.shape, b.shape)) continue;
      const std::uint64_t key = PairKey(a.id, b.id);
      const auto found = contacts_.find(key);
      if (found != contacts_.end()) {
        found->second.touching = true;
      } else {
        const bool aOlder = a.id < b.id;
        began.push_back({key, {aOlder ? sweep_[i] : sweep_[j], aOlder ? sweep_[j] : sweep_[i]}});
      }
    }
  }
  std::vector<std::pair<std::uint64_t, std::uint64_t>> ended;  // serial, key
  for (const auto& [key, contact] : contacts_) {
    if (!contact.touching) ended.emplace_back(contact.serial, key);
  }
  std::sort(began.begin(), began.end());
  std::sort(ended.begin(), ended.end());
  for (const auto& [key, slots] : began) Begin(key, slots.first, slots.second);
  for (const auto& [key, slots] : began) DeliverEnter(key);
  for (const auto& [serial, key] : ended) End(key);
}

void Physics3DWorld::Begin(std::uint64_t key, std::uint32_t slotA, std::uint32_t slotB) {
  Contact contact;
  contact.a = Ref<Collider3D>(entries_[slotA].collider);
  contact.b = Ref<Collider3D>(entries_[slotB].collider);
  contact.slotA = slotA;
  contact.slotB = slotB;
  contact.serial = nextSerial_++;
  contact.touching = true;
  contacts_.emplace(key, contact);
  entries_[slotA].contacts.push_back(key);
  entries_[slotB].contacts.push_back(key);
}

void Physics3DWorld::DeliverEnter(std::uint64_t key) {
  auto found = contacts_.find(key);
  if (found == contacts_.end()) return;
  const std::uint64_t serial = found->second.serial;
  auto alive = [this, key, serial] {
    const auto at = contacts_.find(key);
    return at != contacts_.end() && at->second.serial == serial;
  };
  for (const std::uint8_t side : {kSideA, kSideB}) {
    if (!alive()) return;
    Contact& contact = contacts_.find(key)->second;
    Collider3D* self = (side == kSideA ? contact.a : contact.b).get();
    Collider3D* other = (side == kSideA ? contact.b : contact.a).get();
    if (self == nullptr || other == nullptr) return;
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
  const auto found = contacts_.find(key);
  if (found == contacts_.end()) return;
  const Contact contact = found->second;
  contacts_.erase(found);
  for (const std::uint32_t slot : {contact.slotA, contact.slotB}) {
    std::vector<std::uint64_t>& list = entries_[slot].contacts;
    const auto at = std::find(list.begin(), list.end(), key);
    if (at != list.end()) list.erase(at);
  }
  for (const std::uint8_t side : {kSideA, kSideB}) {
    if ((contact.entered & side) == 0) continue;
    Collider3D* self = (side == kSideA ? contact.a : contact.b).get();
    Collider3D* other = (side == kSideA ? contact.b : contact.a).get();
    if (self == nullptr || other == nullptr) return;
    SendToSide<IOnTrigger3DExit>(
        *self, *other, [](IOnTrigger3DExit& handler, Collider3D& o) { handler.OnTrigger3DExit(o); },
        [] { return true; });
  }
}

void Physics3DWorld::EndAll(std::vector<std::uint64_t> keys) {
  std::vector<std::pair<std::uint64_t, std::uint64_t>> bySerial;
  for (const std::uint64_t key : keys) {
    const auto found = contacts_.find(key);
    if (found != contacts_.end()) bySerial.emplace_back(found->second.serial, key);
  }
  std::sort(bySerial.begin(), bySerial.end());
  for (const auto& [serial, key] : bySerial) End(key);
}

}  // namespace engine::detail
