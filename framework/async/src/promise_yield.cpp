/*
 * Yields by awaiting a promise that is completed from a callback posted to the synchronization
 * context, so the coroutine goes on when that context runs the callback.
 */
#include "framework/async/promise.h"
#include "framework/async/promise_completion_source.h"
#include "framework/async/promise_synchronization_context.h"

namespace Zarn::Core::Asyncs {
namespace {

void InvokeSetResultInSynchronizationContext(const PromiseCompletionSource<>& source) {
  source.SetResult();
}

}  // namespace

Promise<> Promise<void>::Yield() {
  PromiseCompletionSource<> source;
  PromiseSynchronizationContext::Current().Post(
      [source] { InvokeSetResultInSynchronizationContext(source); });
  co_await source.promise();
}

}  // namespace Zarn::Core::Asyncs
