#pragma once

// The entries of the mover service and its two passes: the frame pass steps value joints, the
// physics-step pass velocity joints. A pass walks the list from the newest entry to the oldest;
// what leaves during a pass (its own entry, or others through a handler) is taken out of the
// list at once and freed after the pass, so handlers may add and remove joints freely.
//
// The entries live in the service's own pool (lerp_entry_pool.h), in registration order while
// nothing leaves; the list holds them with the identity of their client, which a map turns back
// into a position, so registering and dropping a client costs the same at any count. Places
// left empty are closed up once they make half the list, after a pass.

#include <cstddef>
#include <memory>
#include <memory_resource>
#include <unordered_map>
#include <utility>
#include <vector>

#include "toolkit/movers/lerp_client.h"
#include "toolkit/movers/lerp_config.h"
#include "toolkit/movers/lerp_entry.h"
#include "toolkit/movers/lerp_entry_pool.h"
#include "toolkit/movers/lerp_joint.h"

namespace Zarn::Game::Movers::Core::LerpMove::Internal {

class LerpMoverServiceInternal {
 public:
  // A joint towards a new holder of the client's current value.
  template <class T>
  LerpJoint<T> AddJoint(std::shared_ptr<ILerpClient<T>> client, const LerpConfig& config) {
    const void* identity = ClientIdentity(client.get());
    RemoveJoins(identity);
    const T current = client->lerpPosition();
    return LerpJoint<T>(
        Register<LerpEntry<T>>(identity, std::move(client), current, config.Clone()));
  }

  template <class T>
  LerpJoint<T> AddJoint(std::shared_ptr<ILerpClient<T>> client,
                        std::shared_ptr<ILerpClient<T>> target, const LerpConfig& config) {
    const void* identity = ClientIdentity(client.get());
    RemoveJoins(identity);
    return LerpJoint<T>(
        Register<LerpEntry<T>>(identity, std::move(client), std::move(target), config.Clone()));
  }

  LerpJointVelocity AddVelocityJoint(std::shared_ptr<ILerpClientVelocity> client,
                                     const VelocityJointConfig& config);
  LerpJointVelocity AddVelocityJoint(std::shared_ptr<ILerpClientVelocity> client,
                                     std::shared_ptr<ILerpClient<engine::Vec3>> target,
                                     const VelocityJointConfig& config);
  LerpJointAgularVelocity AddVelocityJoint(std::shared_ptr<ILerpClientAgularVelocity> client,
                                           const VelocityJointConfig& config);
  LerpJointAgularVelocity AddVelocityJoint(std::shared_ptr<ILerpClientAgularVelocity> client,
                                           std::shared_ptr<ILerpClient<engine::Quat>> target,
                                           const VelocityJointConfig& config);

  // Drops the entry of the client (by identity; a client has at most one), without onFinish.
  void RemoveJoins(const void* client);
  template <class T>
  void RemoveJoins(const T* client) {
    RemoveJoins(ClientIdentity(client));
  }

  // The frame pass.
  void Update(float dt) { Pass(dt, false); }
  // The physics-step pass.
  void PhysicsStepUpdate(float dt) { Pass(dt, true); }

  // Entries still registered.
  std::size_t entryCount() const { return _entries.size() - _holes; }
  // Entries alive in the service's storage: those registered, and those that left but are still
  // held by a joint or a running pass.
  std::size_t slotsInUse() const { return _pool->slotsInUse(); }

 private:
  struct Registration {
    std::shared_ptr<LerpEntryBase> entry;  // empty once it has left
    const void* client;  // its identity; also where a pass finds the client's memory early
  };

  // Makes the entry in the pool and appends it; the client's previous entry is gone already.
  template <class Entry, class... Args>
  std::shared_ptr<Entry> Register(const void* client, Args&&... args) {
    std::shared_ptr<Entry> entry = LerpEntryPool::Make<Entry>(_pool, std::forward<Args>(args)...);
    if (_entries.size() == _entries.capacity()) _entries.reserve(2 * _entries.size() + 8);
    _indexOf.emplace(client, _entries.size());
    _entries.push_back({entry, client});  // room reserved above: cannot fail
    return entry;
  }
  void Pass(float dt, bool fixed);
  // Takes the entry at `index` out of the list; freed now, or after the running pass.
  std::shared_ptr<LerpEntryBase> Detach(std::size_t index);
  // Between passes: frees what left during the last one and closes up the list when half empty.
  void Tidy();

  std::shared_ptr<LerpEntryPool> _pool = std::make_shared<LerpEntryPool>();
  std::vector<Registration> _entries;
  // Where each registered client's entry is in _entries; its nodes in memory of its own.
  std::pmr::unsynchronized_pool_resource _indexMemory;
  std::pmr::unordered_map<const void*, std::size_t> _indexOf{&_indexMemory};
  // Entries detached during a pass, kept alive until it ends (a handler may still run on one).
  std::vector<std::shared_ptr<LerpEntryBase>> _detached;
  std::size_t _holes = 0;
  int _passDepth = 0;
};

}  // namespace Zarn::Game::Movers::Core::LerpMove::Internal
