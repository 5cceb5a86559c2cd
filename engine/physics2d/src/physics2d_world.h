#pragma once

// The state of the 2D world, kept in the engine's context: the colliders it holds (each an entry
// keyed by the collider's id and placed in the broad-phase tree), the bodies it moves, and the
// contacts between colliders.
//
// The broad phase works as usual for such trees: two colliders are "near" while their leaves'
// grown boxes overlap. Those boxes change only when a collider leaves its box, so only such
// colliders search the tree; a collider that moved within its box is tested against its near
// ones alone.
//
// Contacts live in slots that are freed only between steps, so a contact that a message handler
// ends (by switching a collider off) can be told apart from one made later. A contact remembers
// which sides heard its enter: a side hears an exit only after an enter.

#include <array>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "dynamic_tree2d.h"
#include "engine/core/layer_mask.h"
#include "engine/core/object_table.h"
#include "engine/core/ref.h"
#include "engine/math/ray.h"
#include "engine/physics2d/raycast_hit2d.h"
#include "shape2d.h"

namespace engine {
class Collider2D;
class Body2D;
class Component;
class ComponentType;
class SceneObject;
class Transform;
}  // namespace engine

namespace engine::detail {

class SideReceivers;

class Physics2DWorld {
 public:
  static constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;

  struct Filter {
    LayerMask mask = LayerMask::Everything();
    float minZ = 0.0f;
    float maxZ = 0.0f;
  };

  // The world of the current engine: nullptr when there is none or it was not installed.
  static Physics2DWorld* Find();
  // std::logic_error when not installed.
  static Physics2DWorld& Get();

  Physics2DWorld();
  Physics2DWorld(const Physics2DWorld&) = delete;
  Physics2DWorld& operator=(const Physics2DWorld&) = delete;

  void Add(Collider2D& collider);
  // Ends the collider's contacts (exits to both sides) after taking it out, so a handler may
  // switch it on again.
  void Remove(Collider2D& collider);
  // The collider's own settings changed: its shape is built again now.
  void Rebuild(Collider2D& collider);
  void Add(Body2D& body);
  void Remove(Body2D& body);

  void SyncTransforms();
  // One physics step of `dt` seconds.
  void Step(float dt);

  void OverlapPoint(Vec2 point, const Filter& filter, std::vector<Collider2D*>& out);
  void OverlapConvex(const Convex2& query, const Filter& filter, std::vector<Collider2D*>& out);
  void Raycast(Vec2 origin, Vec2 direction, float distance, const Filter& filter,
               std::vector<RaycastHit2D>& out);
  void Raycast(const Ray& ray, float distance, LayerMask mask, std::vector<RaycastHit2D>& out);

  // The shape the world holds for a collider, or nullptr when it holds none.
  const Shape2* ShapeOf(const Collider2D& collider) const;
  float ZOf(const Collider2D& collider) const;

  Vec2 gravity() const { return _gravity; }
  void SetGravity(Vec2 gravity) { _gravity = gravity; }
  bool LayersCollide(int a, int b) const { return ((_collides[Layer(a)] >> Layer(b)) & 1u) != 0; }
  void SetLayersCollide(int a, int b, bool collide);

  // The live body on the collider's object or the nearest ancestor (Collider2D::attachedBody),
  // from what the world keeps while the collider is in it.
  Body2D* AttachedBody(const Collider2D& collider);
  // The receivers of message `bit` on the side of a collider the world holds.
  void CollectReceivers(const Collider2D& collider, std::uint8_t bit, SideReceivers& out);

  // For tests and the fuzz target.
  std::size_t colliderCount() const { return _live.size(); }
  std::size_t contactCount() const { return _inForce; }
  // The ids of the two colliders of every contact in force, the smaller first, sorted.
  std::vector<std::pair<InstanceId, InstanceId>> ContactPairs() const;
  const DynamicTree2& tree() const { return _tree; }

 private:
  // A component of a collider's side that receives the message `bit`, by interface `handler`.
  struct Receiver {
    Ref<Component> component;
    void* handler = nullptr;
    std::uint8_t bit = 0;
  };

  // A contact of an entry, with the pair's key, so looking for a pair reads no contact.
  struct ContactLink {
    std::uint64_t key;
    std::uint32_t slot;
  };

  // Judging a pair reads the first cache line of each entry (who may touch whom) and then the
  // shape, so those come first and an entry starts a line of its own.
  struct alignas(64) Entry {
    Collider2D* collider = nullptr;  // nullptr for a free slot
    SceneObject* object = nullptr;   // the collider's object and transform, fixed for its life
    // What sits on the collider's object and above it, kept while the world's structure and
    // the live bodies stay the same: the attached body, the hierarchy's root, which contact
    // messages this side's components may receive, and the receivers of each, in order.
    std::uint64_t lookupStructure = ~0ull;
    std::uint64_t lookupBodies = ~0ull;
    const Transform* root = nullptr;
    // The kept body while the world holds it: it leaves the world (and so changes the bodies'
    // version, and these lookups) before it goes, so the pointer needs no look-up of its own.
    Body2D* bodyInWorld = nullptr;
    InstanceId id = 0;
    int layer = 0;
    bool trigger = false;
    bool doomed = false;  // marked for destruction when the step began
    std::uint8_t sideMask = 0;
    Shape2 shape;
    Transform* transform = nullptr;
    int proxy = DynamicTree2::kNull;
    Affine2 pose;  // the transform the shape was built from
    float z = 0.0f;
    bool regrown = false;  // its leaf's grown box changed since the last contact pass
    std::uint32_t liveIndex = 0;
    Ref<Body2D> body;
    std::vector<Receiver> receivers;
    std::vector<std::uint32_t> near;  // slots of the entries whose grown boxes overlap its own
    std::vector<ContactLink> contacts;
  };

  // What the contact pass reads of each near entry before it knows the two touch, kept apart
  // from the entries (same slots) so that pass walks small records instead of whole entries.
  struct Reach {
    Aabb2 bounds;  // the shape's bounds
    InstanceId id = 0;
    bool moved = false;  // changed since the last contact pass
  };

  struct Contact {
    Ref<Collider2D> a;  // the older collider (smaller id)
    Ref<Collider2D> b;
    std::uint32_t slotA = kNoSlot;
    std::uint32_t slotB = kNoSlot;
    std::uint64_t key = 0;
    std::uint64_t serial = 0;
    std::uint32_t generation = 0;
    std::uint8_t entered = 0;  // bit 0: a's side heard the enter, bit 1: b's side
    bool trigger = false;
    bool live = false;
    bool fresh = false;   // began in this step: no stay yet
    bool ending = false;  // ended in this step: the exit is due
  };

  struct ContactHandle {
    std::uint32_t slot;
    std::uint32_t generation;
  };

  struct NewPair {
    std::uint64_t key;
    std::uint32_t slotA;
    std::uint32_t slotB;
  };

  static std::size_t Layer(int layer) { return static_cast<std::size_t>(layer & 31); }
  static std::uint64_t PairKey(InstanceId a, InstanceId b);
  // Order does not matter in the lists it serves.
  static void RemoveFrom(std::vector<std::uint32_t>& list, std::uint32_t value);
  static void RemoveFrom(std::vector<ContactLink>& list, std::uint32_t slot);
  // The contact slots of the links, which are left empty.
  static std::vector<std::uint32_t> TakeSlots(std::vector<ContactLink>& links);

  Entry* EntryOf(const Collider2D& collider);
  const Entry* EntryOf(const Collider2D& collider) const;
  // Takes the transform, layer and settings of the entry's collider; with `force` even when the
  // pose did not change.
  void Refresh(Entry& entry, bool force);
  void MarkMoved(std::uint32_t slot);
  void MarkRegrown(std::uint32_t slot);
  void Link(std::uint32_t a, std::uint32_t b);
  void Unlink(std::uint32_t a, std::uint32_t b);
  void DropNear(std::uint32_t slot);
  // Near pairs of the colliders whose grown boxes changed.
  void UpdateNear();
  // Which contact messages one side's components may receive (a bit per message); 0 lets a
  // delivery skip that side without collecting anything.
  std::uint8_t SideMask(Collider2D& collider);
  std::uint8_t SideMask(Entry& entry) {
    Look(entry);
    return entry.sideMask;
  }
  // Whether the entry has a contact in force with the pair's key.
  bool InForce(const Entry& entry, std::uint64_t key) const;
  std::uint8_t SideMaskOf(const SceneObject& object, const Body2D* body);
  // The contact messages a component's type receives, and whether it is a body: found once per
  // type, by the engine's own type of the component.
  std::uint8_t MaskOf(const Component& component);
  void AddReceivers(const SceneObject& object, std::vector<Receiver>& out);
  // Whether the entry's kept body is still the one Collider2D::attachedBody finds: a body
  // marked for destruction stops counting before the world hears of it.
  static bool KeptBodyHolds(const Entry& entry);
  // The entry's kept body, its lookups up to date.
  static Body2D* KeptBody(const Entry& entry);
  Body2D* FindBody(const Collider2D& collider);
  bool Accepts(const Entry& entry, const Filter& filter) const;
  // `structure` is World::structureVersion(), read once by a pass that runs no handlers.
  bool ShouldTouch(Entry& a, Entry& b, std::uint64_t structure);
  // Brings the entry's lookups up to date.
  void Look(Entry& entry);
  void Look(Entry& entry, std::uint64_t structure);
  // Query results by world z, then age.
  void SortByDepth(std::vector<std::uint32_t>& slots) const;

  void IntegrateBodies(float dt);
  void UpdateContacts();
  void DeliverMessages();
  void ReleaseFreedContacts();

  bool Alive(ContactHandle handle) const;
  // The contact is alive and both colliders, in entry slots `a` and `b`, receive messages.
  bool BothReceive(ContactHandle handle, std::uint32_t a, std::uint32_t b) const;
  ContactHandle HandleOf(std::uint32_t slot) const { return {slot, _contacts[slot].generation}; }
  void BeginContact(const NewPair& pair, bool trigger);
  // Takes the contact out, then sends its exit to the sides that heard the enter.
  void EndContact(std::uint32_t slot);
  void EndContactsOf(std::vector<std::uint32_t> contactSlots);
  void DeliverEnter(std::uint32_t slot);
  void DeliverStay(std::uint32_t slot);

  std::vector<Entry> _entries;
  std::vector<Reach> _reach;
  std::vector<std::uint32_t> _freeEntries;
  std::vector<std::uint32_t> _live;     // slots of the entries in use
  std::vector<std::uint32_t> _moved;    // slots changed since the last contact pass
  std::vector<std::uint32_t> _regrown;  // slots whose grown boxes changed since then
  DynamicTree2 _tree;

  std::vector<Contact> _contacts;
  std::vector<std::uint32_t> _freeContacts;   // reusable from the next step on
  std::vector<std::uint32_t> _releasedSlots;  // freed since the step began
  std::size_t _inForce = 0;                   // live contacts not ending
  std::vector<std::uint32_t> _order;          // contact slots in the order they began
  std::vector<std::uint32_t> _began;          // contacts begun in this step
  std::uint64_t _nextSerial = 1;

  std::vector<Body2D*> _bodies;
  std::uint64_t _bodiesVersion = 0;  // changes as bodies come and go
  Vec2 _gravity{0.0f, -9.81f};
  std::array<std::uint32_t, 32> _collides{};

  // The contact messages each component type receives, found once per type.
  std::unordered_map<const ComponentType*, std::uint8_t> _handlerMasks;

  // Scratch space for queries and the step; nothing in them outlives a call.
  std::vector<std::uint32_t> _scratchSlots;
  std::vector<NewPair> _newPairs;
};

}  // namespace engine::detail
