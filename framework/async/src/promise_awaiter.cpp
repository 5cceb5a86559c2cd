/*
 * Completes a void promise and raises its finish event with a Promise built on this same awaiter.
 */
#include "framework/async/promise_awaiter.h"

#include "framework/async/promise.h"

namespace Zarn::Core::Asyncs {

void PromiseAwaiter<void>::SetResult() {
  Internal::OperationScope scope;
  // Keeps this object alive while completion runs code that may drop other references.
  const Internal::CoreRef self(shared_from_this());
  if (!BeginSetResult()) return;
  CompleteWithResult();
}

void PromiseAwaiter<void>::ReportFinish() {
  _finish.Invoke(Promise<>(std::static_pointer_cast<PromiseAwaiter<void>>(shared_from_this())));
}

}  // namespace Zarn::Core::Asyncs
