#pragma once

#include "engine/core/event/event.h"

namespace Zarn::Core::detail {

// Shared by the lock collections: stores whether anything holds the lock and tells
// `lockChanged` only when that flips, not on every key or token.
inline void UpdateLockState(bool& isLocked, bool locked, const engine::Event<>& lockChanged) {
  if (locked == isLocked) {
    return;
  }
  isLocked = locked;
  if (lockChanged.HasSubscribers()) {
    lockChanged.Invoke();
  }
}

}  // namespace Zarn::Core::detail
