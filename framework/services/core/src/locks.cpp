#include "framework/services/core/locks.h"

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
  const bool locked = !_queries.empty();
  if (locked == _isLocked) {
    return;
  }
  _isLocked = locked;
  if (lockChanged.HasSubscribers()) {
    lockChanged.Invoke();
  }
}

}  // namespace Zarn::Core
