#pragma once

// The state of the 3D world, kept in the engine's context: the live colliders, the bodies it
// moves and the trigger contacts in force, each keyed by its pair of collider ids.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/object_table.h"
#include "engine/core/ref.h"
#include "shape3d.h"

namespace engine {
class Collider3D;
class Body3D;
}  // namespace engine

namespace engine::detail {

class Physics3DWorld {
 public:
  static constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;

  static Physics3DWorld* Find();
  static Physics3DWorld& Get();

  void Add(Collider3D& collider);
  // Takes the collider out, then ends its contacts with exits to both sides.
  void Remove(Collider3D& collider);
  void Add(Body3D& body);
  void Remove(Body3D& body);

  void Step(float dt);

  std::size_t contactCount() const { return _contacts.size(); }

 private:
  struct Entry {
    Collider3D* collider = nullptr;  // nullptr for a free slot
    InstanceId id = 0;
    Shape3 shape;
    bool usable = false;          // live, not doomed, with a finite shape, this step
    std::uint32_t liveIndex = 0;  // its place in _live, so it leaves in constant time
    std::vector<std::uint64_t> contacts;
  };
  struct Contact {
    Ref<Collider3D> a;  // the older collider (smaller id)
    Ref<Collider3D> b;
    std::uint32_t slotA = kNoSlot;
    std::uint32_t slotB = kNoSlot;
    std::uint64_t serial = 0;
    std::uint8_t entered = 0;  // bit 0: a's side heard the enter, bit 1: b's side
    bool touching = false;     // found in this step's sweep
  };

  static std::uint64_t PairKey(InstanceId a, InstanceId b);
  bool ShouldTouch(const Entry& a, const Entry& b) const;
  void Integrate(float dt);
  void Begin(std::uint64_t key, std::uint32_t slotA, std::uint32_t slotB);
  void DeliverEnter(std::uint64_t key);
  // Takes the contact out, then sends its exit to the sides that heard the enter.
  void End(std::uint64_t key);
  void EndAll(std::vector<std::uint64_t> keys);

  std::vector<Entry> _entries;
  std::vector<std::uint32_t> _freeEntries;
  std::vector<std::uint32_t> _live;
  std::vector<Body3D*> _bodies;
  std::unordered_map<std::uint64_t, Contact> _contacts;
  std::uint64_t _nextSerial = 1;
  std::vector<std::uint32_t> _sweep;  // scratch: live slots by the left edge of their boxes
};

}  // namespace engine::detail
