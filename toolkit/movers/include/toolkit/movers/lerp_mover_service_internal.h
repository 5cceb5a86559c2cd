#pragma once

// The entries of the mover service and its two passes: the frame pass steps value joints, the
// physics-step pass velocity joints. A pass walks the list from the newest entry to the oldest;
// what leaves during a pass (its own entry, or others through a handler) is taken out of the
// list at once and freed after the pass, so handlers may add and remove joints freely.

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "toolkit/movers/lerp_client.h"
#include "toolkit/movers/lerp_config.h"
#include "toolkit/movers/lerp_entry.h"
#include "toolkit/movers/lerp_joint.h"

namespace Zarn::Game::Movers::Core::LerpMove::Internal {

class LerpMoverServiceInternal {
 public:
  // A joint towards a new holder of the client's current value.
  template <class T>
  LerpJoint<T> AddJoint(std::shared_ptr<ILerpClient<T>> client, const LerpConfig& config) {
    RemoveJoins(ClientIdentity(client.get()));
    const T current = client->lerpPosition();
    return Append(std::make_shared<LerpEntry<T>>(std::move(client), current, config.Clone()));
  }

  template <class T>
  LerpJoint<T> AddJoint(std::shared_ptr<ILerpClient<T>> client,
                        std::shared_ptr<ILerpClient<T>> target, const LerpConfig& config) {
    RemoveJoins(ClientIdentity(client.get()));
    return Append(
        std::make_shared<LerpEntry<T>>(std::move(client), std::move(target), config.Clone()));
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

  // Drops every entry of the client (by identity), newest first, without onFinish.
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

 private:
  template <class T>
  LerpJoint<T> Append(std::shared_ptr<LerpEntry<T>> entry) {
    _entries.push_back(entry);
    return LerpJoint<T>(std::move(entry));
  }
  void Pass(float dt, bool fixed);
  // Takes the entry at `index` out of the list; freed now, or after the running pass.
  std::shared_ptr<LerpEntryBase> Detach(std::size_t index);
  void Compact();

  std::vector<std::shared_ptr<LerpEntryBase>> _entries;
  // Entries detached during a pass, kept alive until it ends (a handler may still run on one).
  std::vector<std::shared_ptr<LerpEntryBase>> _detached;
  std::size_t _holes = 0;
  int _passDepth = 0;
};

}  // namespace Zarn::Game::Movers::Core::LerpMove::Internal
