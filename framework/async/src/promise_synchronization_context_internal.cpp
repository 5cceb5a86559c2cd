/*
 * Holds posted callbacks and their state in a queue until a component's Update drains it, while
 * Send bypasses the queue and runs its callback at once on the calling thread. Posting code and
 * the component meet in one shared instance.
 */
#include "framework/async/promise_synchronization_context_internal.h"

#include <utility>

namespace Zarn::Core::Asyncs {

PromiseSynchronizationContextInternal& PromiseSynchronizationContextInternal::Current() {
  static PromiseSynchronizationContextInternal current;
  return current;
}

void PromiseSynchronizationContextInternal::Send(const SendOrPostCallback& callback,
                                                 const std::any& state) const {
  if (callback) callback(state);
}

void PromiseSynchronizationContextInternal::Post(SendOrPostCallback callback, std::any state) {
  // No wait handle: an exception from the callback leaves through Drain.
  _asyncWorkQueue.Enqueue(WorkRequest(std::move(callback), std::move(state), nullptr));
}

void PromiseSynchronizationContextInternal::Update() { _asyncWorkQueue.Drain(); }

void PromiseSynchronizationContextComponent::Update() {
  PromiseSynchronizationContextInternal::Current().Update();
}

}  // namespace Zarn::Core::Asyncs
