/*
 * Holds a set of keys and is locked while any remain; locking twice with one key needs only one
 * unlock.
 */
#include "framework/services/core/locks.h"

#include "lock_state.h"

namespace Zarn::Core {

void Locks::Lock(LockKey key) {
  if (_queries.insert(std::move(key)).second) {
    UpdateLockState();
  }
}

void Locks::UnLock(LockKey key) {
  if (_queries.erase(key) != 0) {
    UpdateLockState();
  }
}

void Locks::UpdateLockState() {
  detail::UpdateLockState(_isLocked, !_queries.empty(), lockChanged);
}

}  // namespace Zarn::Core
