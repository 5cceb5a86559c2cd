/*
 * Hands a continuation to the current promise synchronization context, inside a lambda that owns
 * it until it is called.
 */
#include "framework/async/async_awaiter.h"

#include <utility>

#include "framework/async/promise_synchronization_context.h"

namespace Zarn::Core::Asyncs::Internal {

void PostContinuation(Continuation continuation) {
  PromiseSynchronizationContext::Current().Post(
      [continuation = std::move(continuation)] { continuation(); });
}

}  // namespace Zarn::Core::Asyncs::Internal
