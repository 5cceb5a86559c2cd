#include "toolkit/movers/lerp_mover_service_internal.h"

#include <algorithm>

namespace Zarn::Game::Movers::Core::LerpMove::Internal {

using engine::Quat;
using engine::Vec3;

LerpJointVelocity LerpMoverServiceInternal::AddVelocityJoint(
    std::shared_ptr<ILerpClientVelocity> client, const VelocityJointConfig& config) {
  auto target = std::make_shared<LerpClient<Vec3>>(client->lerpPosition());
  return AddVelocityJoint(std::move(client), std::move(target), config);
}

LerpJointVelocity LerpMoverServiceInternal::AddVelocityJoint(
    std::shared_ptr<ILerpClientVelocity> client, std::shared_ptr<ILerpClient<Vec3>> target,
    const VelocityJointConfig& config) {
  RemoveJoins(ClientIdentity(client.get()));
  auto entry =
      std::make_shared<LerpEntryVelocity>(std::move(client), std::move(target), config.Clone());
  _entries.push_back(entry);
  return LerpJointVelocity(std::move(entry));
}

LerpJointAgularVelocity LerpMoverServiceInternal::AddVelocityJoint(
    std::shared_ptr<ILerpClientAgularVelocity> client, const VelocityJointConfig& config) {
  auto target = std::make_shared<LerpClient<Quat>>(client->lerpPosition());
  return AddVelocityJoint(std::move(client), std::move(target), config);
}

LerpJointAgularVelocity LerpMoverServiceInternal::AddVelocityJoint(
    std::shared_ptr<ILerpClientAgularVelocity> client, std::shared_ptr<ILerpClient<Quat>> target,
    const VelocityJointConfig& config) {
  RemoveJoins(ClientIdentity(client.get()));
  auto entry = std::make_shared<LerpEntryAngularVelocity>(std::move(client), std::move(target),
                                                          config.Clone());
  _entries.push_back(entry);
  return LerpJointAgularVelocity(std::move(entry));
}

void LerpMoverServiceInternal::RemoveJoins(const void* client) {
  for (std::size_t i = _entries.size(); i-- > 0;) {
    if (_entries[i] != nullptr && _entries[i]->clientInstance == client) Detach(i);
  }
  if (_passDepth == 0) Compact();
}

std::shared_ptr<LerpEntryBase> LerpMoverServiceInternal::Detach(std::size_t index) {
  std::shared_ptr<LerpEntryBase> entry = std::move(_entries[index]);
  ++_holes;
  if (_passDepth > 0) _detached.push_back(entry);
  return entry;
}

void LerpMoverServiceInternal::Compact() {
  if (_holes != 0) {
    std::erase(_entries, nullptr);
    _holes = 0;
  }
  _detached.clear();
}

void LerpMoverServiceInternal::Pass(float dt, bool fixed) {
  ++_passDepth;
  // Entries added by handlers during the pass sit past `start` and wait for the next pass.
  const std::size_t start = _entries.size();
  for (std::size_t i = start; i-- > 0;) {
    LerpEntryBase* entry = _entries[i].get();
    if (entry == nullptr || entry->fixedUpdate != fixed) continue;
    if (!entry->IsAlive()) {
      Detach(i);  // what it moved was destroyed: leave quietly
      continue;
    }
    if (entry->isTerminated) {
      Detach(i)->ReportFinish();
      continue;
    }
    entry->Update(dt);
    // The step may have raised onEqual, whose handler may have dropped this very entry.
    if (_entries[i].get() != entry) continue;
    if (entry->isTerminated || (entry->isRemoved && entry->isEqual)) Detach(i)->ReportFinish();
  }
  --_passDepth;
  if (_passDepth == 0) Compact();
}

}  // namespace Zarn::Game::Movers::Core::LerpMove::Internal
