#pragma once

#include "engine/core/event/delegate.h"
#include "engine/core/event/event.h"

namespace Zarn::ZCore::Patterns::PoolFactory {

// The handler of a pooled component's return; the argument is the sender.
template <class T>
using DestroyDelegate = engine::Delegate<void(T&)>;

// What a pooled component implements: it raises ReturnToPool, with itself as sender, when it is
// done.
template <class T>
class IReturnToPoolCallback {
 public:
  virtual ~IReturnToPoolCallback() = default;
  virtual engine::Event<T&>& ReturnToPool() = 0;
};

}  // namespace Zarn::ZCore::Patterns::PoolFactory
