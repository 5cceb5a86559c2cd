#include "physics2d_world.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>

#include "contact_delivery.h"
#include "engine/core/engine_context.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics2d/body2d.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/collision2d.h"
#include "engine/physics2d/contact_messages.h"

namespace engine::detail {
namespace {

constexpr std::uint8_t kSideA = 1;
constexpr std::uint8_t kSideB = 2;

// One bit per contact message: trigger enter, stay, exit, then collision enter, stay, exit.
enum class Phase { Enter, Stay, Exit };
std::uint8_t MessageBit(Phase phase, bool trigger) {
  return static_cast<std::uint8_t>(1u << ((trigger ? 0 : 3) + static_cast<int>(phase)));
}
// In a type's mask: the component is a Body2D.
constexpr std::uint8_t kIsBody = 1u << 6;

template <class Interface>
std::uint8_t BitIf(const Component& component, std::uint8_t bit) {
  return dynamic_cast<const Interface*>(&component) != nullptr ? bit : std::uint8_t{0};
}

bool SamePose(const Affine2& a, const Affine2& b) {
  return a.columnX.x == b.columnX.x && a.columnX.y == b.columnX.y && a.columnY.x == b.columnY.x &&
         a.columnY.y == b.columnY.y && a.translation.x == b.translation.x &&
         a.translation.y == b.translation.y;
}

// The far end of a ray clipped to a box it starts in or crosses; false when it misses the box.
bool ClipToBox(Vec2 origin, Vec2 direction, const Aabb2& box, float& farthest) {
  float enter = 0.0f;
  float leave = farthest;
  for (int axis = 0; axis < 2; ++axis) {
    const float start = axis == 0 ? origin.x : origin.y;
    const float step = axis == 0 ? direction.x : direction.y;
    const float lo = axis == 0 ? box.min.x : box.min.y;
    const float hi = axis == 0 ? box.max.x : box.max.y;
    if (step == 0.0f) {
      if (start < lo || start > hi) return false;
      continue;
    }
    float t0 = (lo - start) / step;
    float t1 = (hi - start) / step;
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  farthest = leave;
  return true;
}

// Order does not matter in the lists it serves.
void RemoveFrom(std::vector<std::uint32_t>& list, std::uint32_t value) {
  const auto at = std::find(list.begin(), list.end(), value);
  if (at == list.end()) return;
  *at = list.back();
  list.pop_back();
}

Vec2 VelocityOf(const Body2D* body) { return body != nullptr ? body->velocity() : Vec2(); }

template <class GoOn>
void SendTrigger(Phase phase, Collider2D& self, Collider2D& other, GoOn&& goOn) {
  switch (phase) {
    case Phase::Enter:
      SendToSide<IOnTrigger2DEnter>(
          self, other,
          [](IOnTrigger2DEnter& handler, Collider2D&, Collider2D& o) {
            handler.OnTrigger2DEnter(o);
          },
          goOn);
      break;
    case Phase::Stay:
      SendToSide<IOnTrigger2DStay>(
          self, other,
          [](IOnTrigger2DStay& handler, Collider2D&, Collider2D& o) { handler.OnTrigger2DStay(o); },
          goOn);
      break;
    case Phase::Exit:
      SendToSide<IOnTrigger2DExit>(
          self, other,
          [](IOnTrigger2DExit& handler, Collider2D&, Collider2D& o) { handler.OnTrigger2DExit(o); },
          goOn);
      break;
  }
}

// The record is made again for each receiver: an earlier one may have removed a body.
template <class Handler, class Call, class GoOn>
void SendCollision(Collider2D& self, Collider2D& other, std::span<const ContactPoint2D> contacts,
                   Call call, GoOn&& goOn) {
  SendToSide<Handler>(
      self, other,
      [&](Handler& handler, Collider2D& s, Collider2D& o) {
        Body2D* body = o.attachedBody();
        Body2D* ownBody = s.attachedBody();
        call(handler,
             Collision2D(o, s, body, ownBody, VelocityOf(body) - VelocityOf(ownBody), contacts));
      },
      goOn);
}

template <class GoOn>
void SendCollision(Phase phase, Collider2D& self, Collider2D& other, Vec2 point, GoOn&& goOn) {
  const ContactPoint2D contact{point};
  const std::span<const ContactPoint2D> touching(&contact, 1);
  switch (phase) {
    case Phase::Enter:
      SendCollision<IOnCollision2DEnter>(
          self, other, touching,
          [](IOnCollision2DEnter& h, const Collision2D& c) { h.OnCollision2DEnter(c); }, goOn);
      break;
    case Phase::Stay:
      SendCollision<IOnCollision2DStay>(
          self, other, touching,
          [](IOnCollision2DStay& h, const Collision2D& c) { h.OnCollision2DStay(c); }, goOn);
      break;
    case Phase::Exit:
      SendCollision<IOnCollision2DExit>(
          self, other, {},
          [](IOnCollision2DExit& h, const Collision2D& c) { h.OnCollision2DExit(c); }, goOn);
      break;
  }
}

template <class GoOn>
void Send(Phase phase, bool trigger, Collider2D& self, Collider2D& other, Vec2 point, GoOn&& goOn) {
  if (trigger) {
    SendTrigger(phase, self, other, goOn);
  } else {
    SendCollision(phase, self, other, point, goOn);
  }
}

// The centre of the two shapes' overlapping bounds.
Vec2 ContactPointOf(const Shape2& a, const Shape2& b) {
  return Aabb2{Vec2::Max(a.bounds.min, b.bounds.min), Vec2::Min(a.bounds.max, b.bounds.max)}
      .center();
}

}  // namespace

Physics2DWorld* Physics2DWorld::Find() {
  EngineContext* context = EngineContext::Current();
  return context != nullptr ? context->Find<Physics2DWorld>() : nullptr;
}

Physics2DWorld& Physics2DWorld::Get() { return EngineContext::Required().Get<Physics2DWorld>(); }

Physics2DWorld::Physics2DWorld() { collides_.fill(0xFFFFFFFFu); }

std::uint64_t Physics2DWorld::PairKey(InstanceId a, InstanceId b) {
  const auto lo = static_cast<std::uint32_t>(std::min(a, b));
  const auto hi = static_cast<std::uint32_t>(std::max(a, b));
  return (static_cast<std::uint64_t>(lo) << 32) | hi;
}

Physics2DWorld::Entry* Physics2DWorld::EntryOf(const Collider2D& collider) {
  if (collider.worldSlot_ == kNoSlot) return nullptr;
  return &entries_[collider.worldSlot_];
}

const Physics2DWorld::Entry* Physics2DWorld::EntryOf(const Collider2D& collider) const {
  if (collider.worldSlot_ == kNoSlot) return nullptr;
  return &entries_[collider.worldSlot_];
}

const Shape2* Physics2DWorld::ShapeOf(const Collider2D& collider) const {
  const Entry* entry = EntryOf(collider);
  return entry != nullptr ? &entry->shape : nullptr;
}

float Physics2DWorld::ZOf(const Collider2D& collider) const {
  const Entry* entry = EntryOf(collider);
  return entry != nullptr ? entry->z : 0.0f;
}

void Physics2DWorld::SetLayersCollide(int a, int b, bool collide) {
  for (const int layer : {a, b}) {
    if (layer < 0 || layer > 31) {
      throw std::out_of_range("layer " + std::to_string(layer) + " is outside 0..31");
    }
  }
  const std::uint32_t bitB = 1u << Layer(b);
  const std::uint32_t bitA = 1u << Layer(a);
  collides_[Layer(a)] = collide ? (collides_[Layer(a)] | bitB) : (collides_[Layer(a)] & ~bitB);
  collides_[Layer(b)] = collide ? (collides_[Layer(b)] | bitA) : (collides_[Layer(b)] & ~bitA);
  // Every pair is judged again at the next step.
  for (const std::uint32_t slot : live_) MarkMoved(slot);
}

std::vector<std::pair<InstanceId, InstanceId>> Physics2DWorld::ContactPairs() const {
  std::vector<std::pair<InstanceId, InstanceId>> pairs;
  for (const Contact& contact : contacts_) {
    if (!contact.live || contact.ending) continue;
    pairs.emplace_back(entries_[contact.slotA].id, entries_[contact.slotB].id);
  }
  std::sort(pairs.begin(), pairs.end());
  return pairs;
}

// ---------------------------------------------------------------------------------------------
// Colliders and bodies

void Physics2DWorld::Add(Collider2D& collider) {
  if (collider.worldSlot_ != kNoSlot) return;
  std::uint32_t slot = 0;
  if (!freeEntries_.empty()) {
    slot = freeEntries_.back();
    freeEntries_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(entries_.size());
    entries_.emplace_back();
  }
  Entry& entry = entries_[slot];
  entry.collider = &collider;
  entry.object = &collider.sceneObject();
  entry.transform = &collider.transform();
  entry.id = collider.id();
  entry.liveIndex = static_cast<std::uint32_t>(live_.size());
  live_.push_back(slot);
  collider.worldSlot_ = slot;
  Refresh(entry, true);
}

void Physics2DWorld::Remove(Collider2D& collider) {
  const std::uint32_t slot = collider.worldSlot_;
  if (slot == kNoSlot) return;
  DropNear(slot);
  Entry& entry = entries_[slot];
  std::vector<std::uint32_t> contacts = std::move(entry.contacts);
  if (entry.proxy != DynamicTree2::kNull) tree_.Destroy(entry.proxy);
  const std::uint32_t lastSlot = live_.back();
  live_[entry.liveIndex] = lastSlot;
  entries_[lastSlot].liveIndex = entry.liveIndex;
  live_.pop_back();
  entry = Entry{};
  freeEntries_.push_back(slot);
  collider.worldSlot_ = kNoSlot;
  EndContactsOf(std::move(contacts));
}

void Physics2DWorld::Rebuild(Collider2D& collider) {
  if (Entry* entry = EntryOf(collider)) Refresh(*entry, true);
}

void Physics2DWorld::Add(Body2D& body) {
  if (body.worldSlot_ != kNoSlot) return;
  body.worldSlot_ = static_cast<std::uint32_t>(bodies_.size());
  bodies_.push_back(&body);
  ++bodiesVersion_;
}

void Physics2DWorld::Remove(Body2D& body) {
  if (body.worldSlot_ == kNoSlot) return;
  Body2D* last = bodies_.back();
  bodies_[body.worldSlot_] = last;
  last->worldSlot_ = body.worldSlot_;
  bodies_.pop_back();
  body.worldSlot_ = kNoSlot;
  ++bodiesVersion_;
}

void Physics2DWorld::MarkMoved(std::uint32_t slot) {
  Entry& entry = entries_[slot];
  if (entry.moved) return;
  entry.moved = true;
  moved_.push_back(slot);
}

void Physics2DWorld::MarkRegrown(std::uint32_t slot) {
  Entry& entry = entries_[slot];
  if (entry.regrown) return;
  entry.regrown = true;
  regrown_.push_back(slot);
}

void Physics2DWorld::Link(std::uint32_t a, std::uint32_t b) {
  entries_[a].near.push_back(b);
  entries_[b].near.push_back(a);
}

void Physics2DWorld::Unlink(std::uint32_t a, std::uint32_t b) {
  RemoveFrom(entries_[a].near, b);
  RemoveFrom(entries_[b].near, a);
}

void Physics2DWorld::DropNear(std::uint32_t slot) {
  const std::vector<std::uint32_t> near = std::move(entries_[slot].near);
  entries_[slot].near.clear();
  for (const std::uint32_t other : near) RemoveFrom(entries_[other].near, slot);
}

void Physics2DWorld::UpdateNear() {
  for (const std::uint32_t slot : regrown_) {
    Entry& entry = entries_[slot];
    if (!entry.regrown) continue;  // freed since
    entry.regrown = false;
    if (entry.collider == nullptr || entry.proxy == DynamicTree2::kNull) continue;
    const Aabb2 box = tree_.box(entry.proxy);
    // Backwards, so a pair swapped into place by an unlink has been looked at already.
    for (std::size_t i = entry.near.size(); i-- > 0;) {
      const std::uint32_t other = entry.near[i];
      if (!box.Overlaps(tree_.box(entries_[other].proxy))) Unlink(slot, other);
    }
    tree_.Query(box, [&](std::uint32_t other) {
      if (other == slot) return;
      if (std::find(entry.near.begin(), entry.near.end(), other) == entry.near.end()) {
        Link(slot, other);
      }
    });
  }
  regrown_.clear();
}

void Physics2DWorld::Refresh(Entry& entry, bool force) {
  Collider2D& collider = *entry.collider;
  const Matrix4x4& matrix = entry.transform->localToWorldMatrix();
  const Affine2 pose = Affine2::From(matrix);
  const float z = matrix(2, 3);
  const int layer = entry.object->layer();
  if (!force && SamePose(pose, entry.pose) && z == entry.z && layer == entry.layer) return;
  const Vec2 displacement = pose.translation - entry.pose.translation;
  entry.pose = pose;
  entry.z = z;
  entry.layer = layer;
  entry.trigger = collider.isTrigger();
  entry.shape.Clear();
  collider.BuildShape(pose, entry.shape);
  entry.shape.Finish();
  const std::uint32_t slot = collider.worldSlot_;
  if (entry.shape.kind == Shape2::Kind::Empty) {
    if (entry.proxy != DynamicTree2::kNull) {
      DropNear(slot);
      tree_.Destroy(entry.proxy);
      entry.proxy = DynamicTree2::kNull;
    }
  } else if (entry.proxy == DynamicTree2::kNull) {
    entry.proxy = tree_.Create(entry.shape.bounds, slot);
    MarkRegrown(slot);
  } else if (tree_.Move(entry.proxy, entry.shape.bounds, displacement)) {
    MarkRegrown(slot);
  }
  MarkMoved(slot);
}

void Physics2DWorld::SyncTransforms() {
  for (const std::uint32_t slot : live_) Refresh(entries_[slot], false);
}

Body2D* Physics2DWorld::FindBody(const Collider2D& collider) {
  // As Collider2D::attachedBody, with the type test answered once per type.
  for (const Transform* at = &collider.transform(); at != nullptr; at = at->parent()) {
    for (const auto& component : at->sceneObject().components()) {
      if ((MaskOf(*component) & kIsBody) == 0) continue;
      auto& body = static_cast<Body2D&>(*component);
      if (body.enabled() && !body.isMarkedForDestroy()) return &body;
    }
  }
  return nullptr;
}

void Physics2DWorld::Look(Entry& entry) {
  const std::uint64_t structure = World::structureVersion();
  if (entry.lookupStructure == structure && entry.lookupBodies == bodiesVersion_) return;
  entry.lookupStructure = structure;
  entry.lookupBodies = bodiesVersion_;
  Body2D* body = FindBody(*entry.collider);
  entry.body = Ref<Body2D>(body);
  entry.root = &entry.transform->root();
  entry.sideMask = SideMaskOf(*entry.object, body);
}

Body2D* Physics2DWorld::BodyOf(Entry& entry) {
  Look(entry);
  return entry.body.get();
}

const Transform* Physics2DWorld::RootOf(Entry& entry) {
  Look(entry);
  return entry.root;
}

std::uint8_t Physics2DWorld::MaskOf(const Component& component) {
  const std::type_info* type = &typeid(component);
  const auto found = handlerMasks_.find(type);
  if (found != handlerMasks_.end()) return found->second;
  const std::uint8_t mask = BitIf<IOnTrigger2DEnter>(component, MessageBit(Phase::Enter, true)) |
                            BitIf<IOnTrigger2DStay>(component, MessageBit(Phase::Stay, true)) |
                            BitIf<IOnTrigger2DExit>(component, MessageBit(Phase::Exit, true)) |
                            BitIf<IOnCollision2DEnter>(component, MessageBit(Phase::Enter, false)) |
                            BitIf<IOnCollision2DStay>(component, MessageBit(Phase::Stay, false)) |
                            BitIf<IOnCollision2DExit>(component, MessageBit(Phase::Exit, false)) |
                            BitIf<Body2D>(component, kIsBody);
  handlerMasks_.emplace(type, mask);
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
  return static_cast<std::uint8_t>(mask & ~kIsBody);
}

bool Physics2DWorld::InForce(const Entry& entry, std::uint64_t key) const {
  for (const std::uint32_t slot : entry.contacts) {
    const Contact& contact = contacts_[slot];
    if (contact.key == key && contact.live && !contact.ending) return true;
  }
  return false;
}

bool Physics2DWorld::ShouldTouch(Entry& a, Entry& b) {
  if (a.collider == nullptr || b.collider == nullptr) return false;
  if (a.doomed || b.doomed) return false;
  if (a.object == b.object) return false;
  if (!LayersCollide(a.layer, b.layer)) return false;
  // Only colliders of one hierarchy can share a body.
  if (RootOf(a) != RootOf(b)) return true;
  const Body2D* bodyA = BodyOf(a);
  return bodyA == nullptr || bodyA != BodyOf(b);
}

// ---------------------------------------------------------------------------------------------
// Queries

bool Physics2DWorld::Accepts(const Entry& entry, const Filter& filter) const {
  const Collider2D* collider = entry.collider;
  return collider != nullptr && !collider->isMarkedForDestroy() && entry.z >= filter.minZ &&
         entry.z <= filter.maxZ && filter.mask.Contains(entry.object->layer());
}

void Physics2DWorld::SortByDepth(std::vector<std::uint32_t>& slots) const {
  std::sort(slots.begin(), slots.end(), [this](std::uint32_t a, std::uint32_t b) {
    const Entry& ea = entries_[a];
    const Entry& eb = entries_[b];
    if (ea.z != eb.z) return ea.z < eb.z;
    return ea.id < eb.id;
  });
}

void Physics2DWorld::OverlapPoint(Vec2 point, const Filter& filter, std::vector<Collider2D*>& out) {
  out.clear();
  scratchSlots_.clear();
  tree_.Query(Aabb2::Around(point), [&](std::uint32_t slot) {
    const Entry& entry = entries_[slot];
    if (Contains(entry.shape, point) && Accepts(entry, filter)) scratchSlots_.push_back(slot);
  });
  SortByDepth(scratchSlots_);
  for (const std::uint32_t slot : scratchSlots_) out.push_back(entries_[slot].collider);
}

void Physics2DWorld::OverlapConvex(const Convex2& query, const Filter& filter,
                                   std::vector<Collider2D*>& out) {
  out.clear();
  scratchSlots_.clear();
  tree_.Query(query.Bounds(), [&](std::uint32_t slot) {
    const Entry& entry = entries_[slot];
    if (Overlaps(entry.shape, query) && Accepts(entry, filter)) scratchSlots_.push_back(slot);
  });
  SortByDepth(scratchSlots_);
  for (const std::uint32_t slot : scratchSlots_) out.push_back(entries_[slot].collider);
}

void Physics2DWorld::Raycast(Vec2 origin, Vec2 direction, float distance, const Filter& filter,
                             std::vector<RaycastHit2D>& out) {
  out.clear();
  const Vec2 unit = direction.normalized();
  if (tree_.empty() || unit == Vec2::zero || !(distance >= 0.0f)) return;
  float reach = distance;
  if (!ClipToBox(origin, unit, tree_.rootBox(), reach)) return;
  std::vector<std::pair<std::uint32_t, RayHit2>> hits;
  tree_.QuerySegment(origin, origin + unit * reach, [&](std::uint32_t slot) {
    const Entry& entry = entries_[slot];
    if (!Accepts(entry, filter)) return;
    if (auto hit = detail::Raycast(entry.shape, origin, unit, distance))
      hits.emplace_back(slot, *hit);
  });
  std::sort(hits.begin(), hits.end(), [this](const auto& a, const auto& b) {
    if (a.second.distance != b.second.distance) return a.second.distance < b.second.distance;
    const Entry& ea = entries_[a.first];
    const Entry& eb = entries_[b.first];
    if (ea.z != eb.z) return ea.z < eb.z;
    return ea.id < eb.id;
  });
  for (const auto& [slot, hit] : hits) {
    const float fraction =
        std::isinf(distance) || distance == 0.0f ? 0.0f : hit.distance / distance;
    out.push_back({entries_[slot].collider, hit.point, hit.normal, hit.distance, fraction});
  }
}

void Physics2DWorld::Raycast(const Ray& ray, float distance, LayerMask mask,
                             std::vector<RaycastHit2D>& out) {
  out.clear();
  if (tree_.empty() || ray.direction.z == 0.0f || !(distance >= 0.0f)) return;
  const Vec2 origin = ray.origin.xy();
  const Vec2 planar = ray.direction.xy();
  Vec2 end = origin;
  if (planar != Vec2::zero) {
    float reach = distance;
    if (!ClipToBox(origin, planar, tree_.rootBox(), reach)) return;
    end = origin + planar * reach;
  } else if (!tree_.rootBox().Contains(origin)) {
    return;
  }
  const Filter filter{mask, -INFINITY, INFINITY};
  std::vector<std::pair<std::uint32_t, float>> hits;
  tree_.QuerySegment(origin, end, [&](std::uint32_t slot) {
    const Entry& entry = entries_[slot];
    if (!Accepts(entry, filter)) return;
    const float t = (entry.z - ray.origin.z) / ray.direction.z;
    if (!(t >= 0.0f && t <= distance)) return;
    if (Contains(entry.shape, ray.GetPoint(t).xy())) hits.emplace_back(slot, t);
  });
  std::sort(hits.begin(), hits.end(), [this](const auto& a, const auto& b) {
    if (a.second != b.second) return a.second < b.second;
    return entries_[a.first].id < entries_[b.first].id;
  });
  for (const auto& [slot, t] : hits) {
    const float fraction = std::isinf(distance) || distance == 0.0f ? 0.0f : t / distance;
    out.push_back({entries_[slot].collider, ray.GetPoint(t).xy(), Vec2(), t, fraction});
  }
}

// ---------------------------------------------------------------------------------------------
// The step

void Physics2DWorld::IntegrateBodies(float dt) {
  for (Body2D* body : bodies_) {
    const bool moves = body->bodyType_ != BodyType2D::Static;
    if (body->bodyType_ == BodyType2D::Dynamic && body->gravityScale_ != 0.0f) {
      body->velocity_ += gravity_ * (body->gravityScale_ * dt);
    }
    if (body->pendingPosition_) {
      body->SetPosition(*body->pendingPosition_);
    } else if (moves && body->velocity_ != Vec2::zero) {
      body->SetPosition(body->position() + body->velocity_ * dt);
    }
    if (body->pendingRotation_) {
      body->SetRotation(*body->pendingRotation_);
    } else if (moves && body->angularVelocity_ != 0.0f) {
      body->SetRotation(body->rotation() + body->angularVelocity_ * dt);
    }
    body->pendingPosition_.reset();
    body->pendingRotation_.reset();
  }
}

void Physics2DWorld::Step(float dt) {
  ReleaseFreedContacts();
  IntegrateBodies(dt);
  // Colliders about to be destroyed leave every contact first; the world lets go of them when
  // their destruction switches them off.
  std::vector<Ref<Collider2D>> leaving;
  for (const std::uint32_t slot : live_) {
    Entry& entry = entries_[slot];
    entry.doomed = entry.collider->isMarkedForDestroy();
    if (entry.doomed) {
      if (!entry.contacts.empty()) leaving.emplace_back(entry.collider);
      continue;
    }
    Refresh(entry, false);
  }
  for (const Ref<Collider2D>& collider : leaving) {
    Entry* entry = collider ? EntryOf(*collider) : nullptr;
    if (entry == nullptr) continue;
    std::vector<std::uint32_t> contacts = std::move(entry->contacts);
    entry->contacts.clear();
    EndContactsOf(std::move(contacts));
  }
  UpdateContacts();
  DeliverMessages();
}

void Physics2DWorld::ReleaseFreedContacts() {
  if (releasedSlots_.empty()) return;
  order_.erase(std::remove_if(order_.begin(), order_.end(),
                              [this](std::uint32_t slot) { return !contacts_[slot].live; }),
               order_.end());
  freeContacts_.insert(freeContacts_.end(), releasedSlots_.begin(), releasedSlots_.end());
  releasedSlots_.clear();
}

void Physics2DWorld::UpdateContacts() {
  UpdateNear();
  // Contacts in force whose colliders changed: still touching, of the same kind?
  for (const std::uint32_t slot : order_) {
    Contact& contact = contacts_[slot];
    if (!contact.live || contact.ending) continue;
    Entry& a = entries_[contact.slotA];
    Entry& b = entries_[contact.slotB];
    if (!a.moved && !b.moved) continue;
    const bool touching = ShouldTouch(a, b) && Overlaps(a.shape, b.shape);
    if (touching && (a.trigger || b.trigger) == contact.trigger) continue;
    // Ended, or of the other kind now: the search below begins the new kind anew.
    contact.ending = true;
    --inForce_;
  }

  // New pairs: every changed collider against its near ones.
  newPairs_.clear();
  for (const std::uint32_t slot : moved_) {
    Entry& entry = entries_[slot];
    if (entry.collider == nullptr || entry.proxy == DynamicTree2::kNull) continue;
    for (const std::uint32_t other : entry.near) {
      Entry& near = entries_[other];
      if (near.moved && other < slot) continue;  // both changed: found from the lower slot
      if (!entry.shape.bounds.Overlaps(near.shape.bounds)) continue;
      const std::uint64_t key = PairKey(entry.id, near.id);
      if (InForce(entry, key)) continue;
      // The older collider first, as everywhere a pair is judged.
      const bool entryOlder = entry.id < near.id;
      const Entry& older = entryOlder ? entry : near;
      const Entry& newer = entryOlder ? near : entry;
      if (!ShouldTouch(entry, near) || !Overlaps(older.shape, newer.shape)) continue;
      newPairs_.push_back({key, entryOlder ? slot : other, entryOlder ? other : slot});
    }
  }
  for (const std::uint32_t slot : moved_) entries_[slot].moved = false;
  moved_.clear();

  std::sort(newPairs_.begin(), newPairs_.end(),
            [](const NewPair& x, const NewPair& y) { return x.key < y.key; });
  newPairs_.erase(std::unique(newPairs_.begin(), newPairs_.end(),
                              [](const NewPair& x, const NewPair& y) { return x.key == y.key; }),
                  newPairs_.end());
  began_.clear();
  for (const NewPair& pair : newPairs_) {
    BeginContact(pair, entries_[pair.slotA].trigger || entries_[pair.slotB].trigger);
  }
}

void Physics2DWorld::BeginContact(const NewPair& pair, bool trigger) {
  std::uint32_t slot = 0;
  if (!freeContacts_.empty()) {
    slot = freeContacts_.back();
    freeContacts_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(contacts_.size());
    contacts_.emplace_back();
  }
  Contact& contact = contacts_[slot];
  const std::uint32_t generation = contact.generation;
  contact = Contact{};
  contact.generation = generation;
  contact.a = Ref<Collider2D>(entries_[pair.slotA].collider);
  contact.b = Ref<Collider2D>(entries_[pair.slotB].collider);
  contact.slotA = pair.slotA;
  contact.slotB = pair.slotB;
  contact.key = pair.key;
  contact.serial = nextSerial_++;
  contact.trigger = trigger;
  contact.live = true;
  contact.fresh = true;
  ++inForce_;
  order_.push_back(slot);
  began_.push_back(slot);
  entries_[pair.slotA].contacts.push_back(slot);
  entries_[pair.slotB].contacts.push_back(slot);
}

bool Physics2DWorld::Alive(ContactHandle handle) const {
  const Contact& contact = contacts_[handle.slot];
  return contact.live && contact.generation == handle.generation;
}

void Physics2DWorld::DeliverMessages() {
  for (const std::uint32_t slot : began_) {
    if (contacts_[slot].live) DeliverEnter(slot);
  }
  // Stays and exits go over the contacts present now, in the order they began; handlers may
  // end any of them on the way.
  const std::size_t count = order_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const Contact& contact = contacts_[order_[i]];
    if (contact.live && !contact.fresh && !contact.ending) DeliverStay(order_[i]);
  }
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t slot = order_[i];
    if (contacts_[slot].live && contacts_[slot].ending) EndContact(slot);
  }
  for (const std::uint32_t slot : began_) contacts_[slot].fresh = false;
  began_.clear();
}

void Physics2DWorld::DeliverEnter(std::uint32_t slot) {
  const ContactHandle handle = HandleOf(slot);
  for (const std::uint8_t side : {kSideA, kSideB}) {
    // A contact alive is one whose colliders are both still in the world.
    if (!Alive(handle)) return;
    Contact& contact = contacts_[slot];
    contact.entered |= side;
    Entry& self = entries_[side == kSideA ? contact.slotA : contact.slotB];
    Entry& other = entries_[side == kSideA ? contact.slotB : contact.slotA];
    if ((SideMask(self) & MessageBit(Phase::Enter, contact.trigger)) == 0) continue;
    const Ref<Collider2D> selfRef(self.collider);
    const Ref<Collider2D> otherRef(other.collider);
    Send(Phase::Enter, contact.trigger, *self.collider, *other.collider,
         ContactPointOf(self.shape, other.shape), [&] {
           return Alive(handle) && ReceivesMessages(*selfRef) && ReceivesMessages(*otherRef);
         });
  }
}

void Physics2DWorld::DeliverStay(std::uint32_t slot) {
  const ContactHandle handle = HandleOf(slot);
  for (const std::uint8_t side : {kSideA, kSideB}) {
    if (!Alive(handle)) return;
    const Contact& contact = contacts_[slot];
    Entry& self = entries_[side == kSideA ? contact.slotA : contact.slotB];
    Entry& other = entries_[side == kSideA ? contact.slotB : contact.slotA];
    if ((SideMask(self) & MessageBit(Phase::Stay, contact.trigger)) == 0) continue;
    const Ref<Collider2D> selfRef(self.collider);
    const Ref<Collider2D> otherRef(other.collider);
    Send(Phase::Stay, contact.trigger, *self.collider, *other.collider,
         ContactPointOf(self.shape, other.shape), [&] {
           return Alive(handle) && ReceivesMessages(*selfRef) && ReceivesMessages(*otherRef);
         });
  }
}

void Physics2DWorld::EndContact(std::uint32_t slot) {
  Contact& contact = contacts_[slot];
  if (!contact.live) return;
  const Ref<Collider2D> a = contact.a;
  const Ref<Collider2D> b = contact.b;
  const std::uint8_t entered = contact.entered;
  const bool trigger = contact.trigger;
  // Taken out before anyone hears of it, so handlers see the world without it.
  if (!contact.ending) --inForce_;
  RemoveFrom(entries_[contact.slotA].contacts, slot);
  RemoveFrom(entries_[contact.slotB].contacts, slot);
  contact.live = false;
  contact.a.reset();
  contact.b.reset();
  ++contact.generation;
  releasedSlots_.push_back(slot);

  for (const std::uint8_t side : {kSideA, kSideB}) {
    if ((entered & side) == 0) continue;
    Collider2D* self = (side == kSideA ? a : b).get();
    Collider2D* other = (side == kSideA ? b : a).get();
    if (self == nullptr || other == nullptr) return;
    if ((SideMask(*self) & MessageBit(Phase::Exit, trigger)) == 0) continue;
    Send(Phase::Exit, trigger, *self, *other, Vec2(), [] { return true; });
  }
}

void Physics2DWorld::EndContactsOf(std::vector<std::uint32_t> contactSlots) {
  std::sort(contactSlots.begin(), contactSlots.end(), [this](std::uint32_t x, std::uint32_t y) {
    return contacts_[x].serial < contacts_[y].serial;
  });
  for (const std::uint32_t slot : contactSlots) EndContact(slot);
}

}  // namespace engine::detail
