#include "toolkit/movers/lerp_mover_service_internal.h"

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
  const void* identity = ClientIdentity(client.get());
  RemoveJoins(identity);
  return LerpJointVelocity(
      Register<LerpEntryVelocity>(identity, std::move(client), std::move(target), config.Clone()));
}

LerpJointAgularVelocity LerpMoverServiceInternal::AddVelocityJoint(
    std::shared_ptr<ILerpClientAgularVelocity> client, const VelocityJointConfig& config) {
  auto target = std::make_shared<LerpClient<Quat>>(client->lerpPosition());
  return AddVelocityJoint(std::move(client), std::move(target), config);
}

LerpJointAgularVelocity LerpMoverServiceInternal::AddVelocityJoint(
    std::shared_ptr<ILerpClientAgularVelocity> client, std::shared_ptr<ILerpClient<Quat>> target,
    const VelocityJointConfig& config) {
  const void* identity = ClientIdentity(client.get());
  RemoveJoins(identity);
  return LerpJointAgularVelocity(Register<LerpEntryAngularVelocity>(
      identity, std::move(client), std::move(target), config.Clone()));
}

void LerpMoverServiceInternal::RemoveJoins(const void* client) {
  const auto found = _indexOf.find(client);
  if (found == _indexOf.end()) return;
  Detach(found->second);
  if (_passDepth == 0) Tidy();
}

std::shared_ptr<LerpEntryBase> LerpMoverServiceInternal::Detach(std::size_t index) {
  Registration& registration = _entries[index];
  std::shared_ptr<LerpEntryBase> entry = std::move(registration.entry);
  _indexOf.erase(registration.client);
  registration.client = nullptr;  // the client may go before the list is closed up
  ++_holes;
  if (_passDepth > 0) _detached.push_back(entry);
  return entry;
}

void LerpMoverServiceInternal::Tidy() {
  _detached.clear();
  if (_holes == 0 || 2 * _holes < _entries.size()) return;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < _entries.size(); ++i) {
    if (_entries[i].entry == nullptr) continue;
    if (kept != i) {
      _entries[kept] = std::move(_entries[i]);
      _indexOf.find(_entries[kept].client)->second = kept;
    }
    ++kept;
  }
  _entries.resize(kept);
  _holes = 0;
}

namespace {

// How many registrations ahead a pass asks for the memory of an entry and of its client: a step
// needs both, and asking early lets the loads of several steps overlap instead of each step
// waiting for its entry and then for its client.
constexpr std::size_t kPrefetchAhead = 32;

}  // namespace

void LerpMoverServiceInternal::Pass(float dt, bool fixed) {
  ++_passDepth;
  // Entries added by handlers during the pass sit past `start` and wait for the next pass.
  const std::size_t start = _entries.size();
  for (std::size_t i = start; i-- > 0;) {
    if (i >= kPrefetchAhead) {
      const Registration& ahead = _entries[i - kPrefetchAhead];
      __builtin_prefetch(ahead.entry.get());
      __builtin_prefetch(ahead.client, 1);
    }
    LerpEntryBase* entry = _entries[i].entry.get();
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
    if (_entries[i].entry.get() != entry) continue;
    if (entry->isTerminated || (entry->isRemoved && entry->isEqual)) Detach(i)->ReportFinish();
  }
  --_passDepth;
  if (_passDepth == 0) Tidy();
}

}  // namespace Zarn::Game::Movers::Core::LerpMove::Internal
