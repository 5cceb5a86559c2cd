#pragma once

// The state of the 2D world, kept in the engine's context: the colliders it holds (each an entry
// keyed by the collider's id and placed in the broad-phase tree), the bodies it moves, and the
// contacts between colliders.
//
// Contacts live in slots that are freed only between steps, so a contact that a message handler
// ends (by switching a collider off) can be told apart from one made later. A contact remembers
// which sides heard its enter: a side hears an exit only after an enter.

#include <array>
#include <cstdint>
#include <unordered_map>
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
}  // namespace engine

namespace engine::detail {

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

  Vec2 gravity() const { return gravity_; }
  void SetGravity(Vec2 gravity) { gravity_ = gravity; }
  bool LayersCollide(int a, int b) const { return ((collides_[Layer(a)] >> Layer(b)) & 1u) != 0; }
  void SetLayersCollide(int a, int b, bool collide);

  // For tests and the fuzz target.
  std::size_t colliderCount() const { return live_.size(); }
  std::size_t contactCount() const { return byPair_.size(); }
  const DynamicTree2& tree() const { return tree_; }

 private:
  struct Entry {
    Collider2D* collider = nullptr;  // nullptr for a free slot
    InstanceId id = 0;
    int proxy = DynamicTree2::kNull;
    Shape2 shape;
    Affine2 pose;  // the transform the shape was built from
    float z = 0.0f;
    int layer = 0;
    bool trigger = false;
    bool moved = false;  // changed since the last contact pass
    std::uint32_t liveIndex = 0;
    Body2D* body = nullptr;  // cached for one step
    std::uint64_t bodyStep = 0;
    std::vector<std::uint32_t> contacts;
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

  Entry* EntryOf(const Collider2D& collider);
  const Entry* EntryOf(const Collider2D& collider) const;
  // Takes the transform, layer and settings of the entry's collider; with `force` even when the
  // pose did not change.
  void Refresh(Entry& entry, bool force);
  void MarkMoved(std::uint32_t slot);
  bool Accepts(const Entry& entry, const Filter& filter) const;
  bool ShouldTouch(Entry& a, Entry& b);
  Body2D* BodyOf(Entry& entry);
  // Query results by world z, then age.
  void SortByDepth(std::vector<std::uint32_t>& slots) const;

  void IntegrateBodies(float dt);
  void UpdateContacts();
  void DeliverMessages();
  void ReleaseFreedContacts();

  bool Alive(ContactHandle handle) const;
  ContactHandle HandleOf(std::uint32_t slot) const { return {slot, contacts_[slot].generation}; }
  void BeginContact(const NewPair& pair, bool trigger);
  // Takes the contact out, then sends its exit to the sides that heard the enter.
  void EndContact(std::uint32_t slot);
  void EndContactsOf(std::vector<std::uint32_t> contactSlots);
  void DeliverEnter(std::uint32_t slot);
  void DeliverStay(std::uint32_t slot);

  std::vector<Entry> entries_;
  std::vector<std::uint32_t> freeEntries_;
  std::vector<std::uint32_t> live_;   // slots of the entries in use
  std::vector<std::uint32_t> moved_;  // slots changed since the last contact pass
  DynamicTree2 tree_;

  std::vector<Contact> contacts_;
  std::vector<std::uint32_t> freeContacts_;                  // reusable from the next step on
  std::vector<std::uint32_t> releasedSlots_;                 // freed since the step began
  std::unordered_map<std::uint64_t, std::uint32_t> byPair_;  // the contacts in force
  std::vector<std::uint32_t> order_;  // contact slots in the order they began
  std::vector<std::uint32_t> began_;  // contacts begun in this step
  std::uint64_t nextSerial_ = 1;

  std::vector<Body2D*> bodies_;
  std::uint64_t step_ = 0;
  Vec2 gravity_{0.0f, -9.81f};
  std::array<std::uint32_t, 32> collides_{};

  // Scratch space for queries and the step; nothing in them outlives a call.
  std::vector<std::uint32_t> scratchSlots_;
  std::vector<NewPair> newPairs_;
};

}  // namespace engine::detail
