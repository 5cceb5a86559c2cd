/*
 * Keeps the colliders and bodies of the 2D world in slot arrays and runs the physics step over
 * them. One slot number ties together a collider's entry, its small reach record, its leaf in the
 * tree and the number stored in the collider itself. Step moves the bodies first, then rereads the
 * poses of the live colliders, ends the contacts of those about to be destroyed, and only then
 * updates contacts and delivers messages. Refresh is where shapes are rebuilt; it queues the slots
 * that changed, and UpdateNear turns the queue of regrown boxes into lists of near pairs.
 */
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

// Compares exactly, without a tolerance, so even the smallest movement rebuilds the shape and slow
// drift is not lost.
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

// All bits set: every layer collides with every other until SetLayersCollide clears a pair.
Physics2DWorld::Physics2DWorld() { _collides.fill(0xFFFFFFFFu); }

// The same key whichever way round the pair is passed: ids 9 and 4 give 4 in the upper half and 9
// in the lower, as do 4 and 9.
std::uint64_t Physics2DWorld::PairKey(InstanceId a, InstanceId b) {
  const auto lo = static_cast<std::uint32_t>(std::min(a, b));
  const auto hi = static_cast<std::uint32_t>(std::max(a, b));
  return (static_cast<std::uint64_t>(lo) << 32) | hi;
}

// The pointer goes into _entries, so it holds only until an Add makes that vector grow.
Physics2DWorld::Entry* Physics2DWorld::EntryOf(const Collider2D& collider) {
  if (collider._worldSlot == kNoSlot) return nullptr;
  return &_entries[collider._worldSlot];
}

const Physics2DWorld::Entry* Physics2DWorld::EntryOf(const Collider2D& collider) const {
  if (collider._worldSlot == kNoSlot) return nullptr;
  return &_entries[collider._worldSlot];
}

const Shape2* Physics2DWorld::ShapeOf(const Collider2D& collider) const {
  const Entry* entry = EntryOf(collider);
  return entry != nullptr ? &entry->shape : nullptr;
}

float Physics2DWorld::ZOf(const Collider2D& collider) const {
  const Entry* entry = EntryOf(collider);
  return entry != nullptr ? entry->z : 0.0f;
}

// Both layers are checked before anything is written, so a throw leaves the table as it was. The
// table stays symmetric: separating 3 and 5 clears bit 5 in row 3 and bit 3 in row 5.
void Physics2DWorld::SetLayersCollide(int a, int b, bool collide) {
  for (const int layer : {a, b}) {
    if (layer < 0 || layer > 31) {
      throw std::out_of_range("layer " + std::to_string(layer) + " is outside 0..31");
    }
  }
  const std::uint32_t bitB = 1u << Layer(b);
  const std::uint32_t bitA = 1u << Layer(a);
  _collides[Layer(a)] = collide ? (_collides[Layer(a)] | bitB) : (_collides[Layer(a)] & ~bitB);
  _collides[Layer(b)] = collide ? (_collides[Layer(b)] | bitA) : (_collides[Layer(b)] & ~bitA);
  // Every pair is judged again at the next step.
  for (const std::uint32_t slot : _live) MarkMoved(slot);
}

void Physics2DWorld::RemoveFrom(std::vector<std::uint32_t>& list, std::uint32_t value) {
  const auto at = std::find(list.begin(), list.end(), value);
  if (at == list.end()) return;
  *at = list.back();
  list.pop_back();
}

void Physics2DWorld::RemoveFrom(std::vector<ContactLink>& list, std::uint32_t slot) {
  const auto at = std::find_if(list.begin(), list.end(),
                               [slot](const ContactLink& link) { return link.slot == slot; });
  if (at == list.end()) return;
  *at = list.back();
  list.pop_back();
}

// Hands the caller a list of its own, so ending the contacts cannot disturb the list being walked.
std::vector<std::uint32_t> Physics2DWorld::TakeSlots(std::vector<ContactLink>& links) {
  std::vector<std::uint32_t> slots;
  slots.reserve(links.size());
  for (const ContactLink& link : links) slots.push_back(link.slot);
  links.clear();
  return slots;
}

// ---------------------------------------------------------------------------------------------
// Colliders and bodies

void Physics2DWorld::Add(Collider2D& collider) {
  if (collider._worldSlot != kNoSlot) return;
  std::uint32_t slot = 0;
  if (!_freeEntries.empty()) {
    slot = _freeEntries.back();
    _freeEntries.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(_entries.size());
    // Both arrays grow together, because one slot number indexes both.
    _entries.emplace_back();
    _reach.emplace_back();
  }
  Entry& entry = _entries[slot];
  _reach[slot].id = collider.id();
  entry.collider = &collider;
  entry.object = &collider.sceneObject();
  entry.transform = &collider.transform();
  entry.id = collider.id();
  entry.liveIndex = static_cast<std::uint32_t>(_live.size());
  _live.push_back(slot);
  // Set before Refresh, which reads the slot back from the collider.
  collider._worldSlot = slot;
  // Forced, since the new entry has no shape yet and a matching pose must not skip the build.
  Refresh(entry, true);
}

void Physics2DWorld::Remove(Collider2D& collider) {
  const std::uint32_t slot = collider._worldSlot;
  if (slot == kNoSlot) return;
  // Done while the entry still has its near list, so no neighbour keeps a slot that may soon
  // belong to another collider.
  DropNear(slot);
  Entry& entry = _entries[slot];
  std::vector<std::uint32_t> contacts = TakeSlots(entry.contacts);
  if (entry.proxy != DynamicTree2::kNull) _tree.Destroy(entry.proxy);
  // The last live slot fills the gap. With {4, 7, 9}, removing slot 4 moves 9 to index 0 and
  // leaves {9, 7}.
  const std::uint32_t lastSlot = _live.back();
  _live[entry.liveIndex] = lastSlot;
  _entries[lastSlot].liveIndex = entry.liveIndex;
  _live.pop_back();
  entry = Entry{};
  _reach[slot] = Reach{};
  _freeEntries.push_back(slot);
  collider._worldSlot = kNoSlot;
  // Comes last because exits run handlers: the slot is already free, and the entry reference is
  // not used again.
  EndContactsOf(std::move(contacts));
}

void Physics2DWorld::Rebuild(Collider2D& collider) {
  // Forced, because a new size or offset leaves the pose unchanged and Refresh would otherwise
  // return early.
  if (Entry* entry = EntryOf(collider)) Refresh(*entry, true);
}

void Physics2DWorld::Add(Body2D& body) {
  if (body._worldSlot != kNoSlot) return;
  body._worldSlot = static_cast<std::uint32_t>(_bodies.size());
  _bodies.push_back(&body);
  ++_bodiesVersion;
}

void Physics2DWorld::Remove(Body2D& body) {
  if (body._worldSlot == kNoSlot) return;
  Body2D* last = _bodies.back();
  _bodies[body._worldSlot] = last;
  // Written before the body's own slot is cleared, so that removing the last body, where both are
  // the same object, still ends with kNoSlot.
  last->_worldSlot = body._worldSlot;
  _bodies.pop_back();
  body._worldSlot = kNoSlot;
  ++_bodiesVersion;
}

void Physics2DWorld::MarkMoved(std::uint32_t slot) {
  Reach& reach = _reach[slot];
  // The flag keeps a slot from being queued twice while its change is pending.
  if (reach.moved) return;
  reach.moved = true;
  _moved.push_back(slot);
}

void Physics2DWorld::MarkRegrown(std::uint32_t slot) {
  Entry& entry = _entries[slot];
  if (entry.regrown) return;
  entry.regrown = true;
  _regrown.push_back(slot);
}

void Physics2DWorld::Link(std::uint32_t a, std::uint32_t b) {
  _entries[a].near.push_back(b);
  _entries[b].near.push_back(a);
}

void Physics2DWorld::Unlink(std::uint32_t a, std::uint32_t b) {
  RemoveFrom(_entries[a].near, b);
  RemoveFrom(_entries[b].near, a);
}

void Physics2DWorld::DropNear(std::uint32_t slot) {
  const std::vector<std::uint32_t> near = std::move(_entries[slot].near);
  _entries[slot].near.clear();
  for (const std::uint32_t other : near) RemoveFrom(_entries[other].near, slot);
}

void Physics2DWorld::UpdateNear() {
  for (const std::uint32_t slot : _regrown) {
    Entry& entry = _entries[slot];
    // A slot freed and reused before this pass can be queued twice; the first visit clears the
    // flag and the second stops here.
    if (!entry.regrown) continue;  // freed since
    entry.regrown = false;
    if (entry.collider == nullptr || entry.proxy == DynamicTree2::kNull) continue;
    const Aabb2 box = _tree.box(entry.proxy);
    // Backwards, so a pair swapped into place by an unlink has been looked at already.
    for (std::size_t i = entry.near.size(); i-- > 0;) {
      const std::uint32_t other = entry.near[i];
      // The other entry still has a leaf, since Refresh and Remove drop the near links before they
      // destroy one.
      if (!box.Overlaps(_tree.box(_entries[other].proxy))) Unlink(slot, other);
    }
    _tree.Query(box, [&](std::uint32_t other) {
      if (other == slot) return;
      // When both colliders of a pair regrew, the first visit has linked them already.
      if (std::find(entry.near.begin(), entry.near.end(), other) == entry.near.end()) {
        Link(slot, other);
      }
    });
  }
  _regrown.clear();
}

void Physics2DWorld::Refresh(Entry& entry, bool force) {
  Collider2D& collider = *entry.collider;
  const Matrix4x4& matrix = entry.transform->localToWorldMatrix();
  const Affine2 pose = Affine2::From(matrix);
  const float z = matrix(2, 3);
  const int layer = entry.object->layer();
  // Trigger flag, size and offset are not compared here, so changes to them need a forced call.
  if (!force && SamePose(pose, entry.pose) && z == entry.z && layer == entry.layer) return;
  const Vec2 displacement = pose.translation - entry.pose.translation;
  entry.pose = pose;
  entry.z = z;
  entry.layer = layer;
  entry.trigger = collider.isTrigger();
  // Emptied first because BuildShape may append to the point lists.
  entry.shape.Clear();
  collider.BuildShape(pose, entry.shape);
  entry.shape.Finish();
  const std::uint32_t slot = collider._worldSlot;
  _reach[slot].bounds = entry.shape.bounds;
  // A collider with an empty shape stays in the world but has no leaf and no neighbours.
  if (entry.shape.kind == Shape2::Kind::Empty) {
    if (entry.proxy != DynamicTree2::kNull) {
      DropNear(slot);
      _tree.Destroy(entry.proxy);
      entry.proxy = DynamicTree2::kNull;
    }
  } else if (entry.proxy == DynamicTree2::kNull) {
    entry.proxy = _tree.Create(entry.shape.bounds, slot);
    MarkRegrown(slot);
  } else if (_tree.Move(entry.proxy, entry.shape.bounds, displacement)) {
    MarkRegrown(slot);
  }
  MarkMoved(slot);
}

void Physics2DWorld::SyncTransforms() {
  for (const std::uint32_t slot : _live) Refresh(_entries[slot], false);
}

// ---------------------------------------------------------------------------------------------
// The step

void Physics2DWorld::IntegrateBodies(float dt) {
  for (Body2D* body : _bodies) {
    const bool moves = body->_bodyType != BodyType2D::Static;
    if (body->_bodyType == BodyType2D::Dynamic && body->_gravityScale != 0.0f) {
      // Velocity changes before position, so gravity acts in the same step: from rest, with
      // gravity -9.81, scale 1 and dt 0.02, velocity becomes -0.1962 and the body drops 0.003924.
      body->_velocity += _gravity * (body->_gravityScale * dt);
    }
    // A pending position replaces the velocity's movement for this step, and applies to static
    // bodies too.
    if (body->_pendingPosition) {
      body->SetPosition(*body->_pendingPosition);
    } else if (moves && body->_velocity != Vec2::zero) {
      body->SetPosition(body->position() + body->_velocity * dt);
    }
    if (body->_pendingRotation) {
      body->SetRotation(*body->_pendingRotation);
    } else if (moves && body->_angularVelocity != 0.0f) {
      body->SetRotation(body->rotation() + body->_angularVelocity * dt);
    }
    body->_pendingPosition.reset();
    body->_pendingRotation.reset();
  }
}

void Physics2DWorld::Step(float dt) {
  ReleaseFreedContacts();
  // Before the refresh below, so the shapes are built from the poses the bodies have just reached.
  IntegrateBodies(dt);
  // Colliders about to be destroyed leave every contact first; the world lets go of them when
  // their destruction switches them off.
  std::vector<Ref<Collider2D>> leaving;
  for (const std::uint32_t slot : _live) {
    Entry& entry = _entries[slot];
    entry.doomed = entry.collider->isMarkedForDestroy();
    if (entry.doomed) {
      // Only collected here: ending contacts runs handlers, which may change _live during the
      // walk.
      if (!entry.contacts.empty()) leaving.emplace_back(entry.collider);
      continue;
    }
    Refresh(entry, false);
  }
  for (const Ref<Collider2D>& collider : leaving) {
    // A handler run for an earlier collider may have destroyed this one or taken it out of the
    // world.
    Entry* entry = collider ? EntryOf(*collider) : nullptr;
    if (entry == nullptr) continue;
    std::vector<std::uint32_t> contacts = TakeSlots(entry->contacts);
    EndContactsOf(std::move(contacts));
  }
  UpdateContacts();
  DeliverMessages();
}

}  // namespace engine::detail
