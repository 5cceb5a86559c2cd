#pragma once

#include <unordered_set>

#include "engine/core/event/event.h"
#include "framework/services/core/lock_key.h"

namespace Zarn::Core {

class ILocks {
 public:
  virtual ~ILocks() = default;
  virtual void Lock(LockKey key) = 0;
  virtual void UnLock(LockKey key) = 0;
};

// Locked while at least one key holds it. Locking with the same key twice needs one unlock;
// lockChanged fires only on the transitions, not on every key.
class Locks : public ILocks {
 public:
  void Lock(LockKey key) override;
  void UnLock(LockKey key) override;

  bool isLocked() const { return _isLocked; }

  engine::Event<> lockChanged;

 private:
  void UpdateLockState();

  bool _isLocked = false;
  std::unordered_set<LockKey> _queries;
};

}  // namespace Zarn::Core
