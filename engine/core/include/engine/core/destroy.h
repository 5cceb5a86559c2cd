#pragma once

#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {

// Marks a scene object (with its subtree) or a component for destruction: from now on it gets no
// callbacks, and at the next phase boundary the engine runs OnDisable (if it was enabled), stops
// its routines, runs OnDestroy (pre-order, parent first, only for components that woke) and
// frees it; its refs then read missing. With a delay (scaled seconds) the mark comes when the
// delay has passed. A Transform cannot be destroyed on its own (logged, ignored).
void Destroy(Object& target, double delaySeconds = 0.0);
void Destroy(Object* target, double delaySeconds = 0.0);  // nullptr is ignored
template <class T>
void Destroy(const Ref<T>& target, double delaySeconds = 0.0) {
  Destroy(target.get(), delaySeconds);
}

// All of the above at once. Memory is reclaimed when the engine callback that asked for it
// returns, but refs read missing as soon as this returns.
void DestroyNow(Object& target);
void DestroyNow(Object* target);
template <class T>
void DestroyNow(const Ref<T>& target) {
  DestroyNow(target.get());
}

}  // namespace engine
