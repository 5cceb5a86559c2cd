#include "physics2d_world.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/engine_context.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics2d/body2d.h"
#include "engine/physics2d/collider2d.h"

namespace engine::detail {
namespace {

bool SamePose(const Affine2& a, const Affine2& b) {
  return a.columnX.x == b.columnX.x && a.columnX.y == b.columnX.y && a.columnY.x == b.columnY.x &&
         a.columnY.y == b.columnY.y && a.translation.x == b.translation.x &&
         a.translation.y == b.translation.y;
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

void Physics2DWorld::RemoveFrom(std::vector<std::uint32_t>& list, std::uint32_t value) {
  const auto at = std::find(list.begin(), list.end(), value);
  if (at == list.end()) return;
  *at = list.back();
  list.pop_back();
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

}  // namespace engine::detail
