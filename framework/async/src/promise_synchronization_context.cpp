/*
 * Forwards callbacks to the engine's main-thread context through one shared instance built on
 * first use. The engine context is looked up on each call, so callbacks go to whichever one is
 * current at that moment.
 */
#include "framework/async/promise_synchronization_context.h"

#include <utility>

#include "engine/runtime/main_thread_context.h"

namespace Zarn::Core::Asyncs {

PromiseSynchronizationContext& PromiseSynchronizationContext::Current() {
  static PromiseSynchronizationContext context;
  return context;
}

void PromiseSynchronizationContext::Send(std::function<void()> callback) const {
  engine::MainThreadContext::Current().Send(std::move(callback));
}

void PromiseSynchronizationContext::Post(std::function<void()> callback) const {
  engine::MainThreadContext::Current().Post(std::move(callback));
}

}  // namespace Zarn::Core::Asyncs
