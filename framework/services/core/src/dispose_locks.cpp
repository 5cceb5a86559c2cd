/*
 * Hands out lock tokens and counts as locked while any token is stored; disposing a token comes
 * back through Remove.
 */
#include "framework/services/core/dispose_locks.h"

#include <memory>

#include "engine/core/event/delegate.h"

#include "lock_state.h"

namespace Zarn::Core {

DisposeLocks::DisposeLocks() : _self(std::make_shared<DisposeLocks*>(this)) {}

std::shared_ptr<IDisposable> DisposeLocks::Lock() {
  auto instance = std::make_shared<DisposeInstance>();
  // The token holds only a weak link, so one that outlives this object can still be disposed
  // without touching it.
  instance->disposed +=
      engine::Lambda([self = std::weak_ptr<DisposeLocks*>(_self)](DisposeInstance& disposed) {
        if (const auto locks = self.lock()) {
          (*locks)->Remove(disposed);
        }
      });
  _queries.emplace(instance.get(), instance);
  UpdateLockState();
  return instance;
}

void DisposeLocks::Clear() {
  // Callers may still hold tokens from before; disposing one later erases nothing and leaves the
  // state alone.
  _queries.clear();
  UpdateLockState();
}

void DisposeLocks::Remove(const DisposeInstance& instance) {
  // The instance is kept alive by the caller that disposes it, so erasing our share is safe.
  if (_queries.erase(&instance) != 0) {
    UpdateLockState();
  }
}

void DisposeLocks::UpdateLockState() {
  detail::UpdateLockState(_isLocked, !_queries.empty(), lockChanged);
}

}  // namespace Zarn::Core
