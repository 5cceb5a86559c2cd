/*
 * Each wait creates a fresh completion source and returns its promise, which the next collider to
 * enter completes.
 */
#include "framework/services/components/scene/trigger_wait_proxy.h"

namespace Zarn::Core {

Asyncs::Promise<> TriggerWaitProxy::WaitTriggerAsync() {
  _promiseCompletionSource.emplace();
  return _promiseCompletionSource->promise();
}

void TriggerWaitProxy::OnTrigger2DEnter(engine::Collider2D& /*other*/) {
  Asyncs::PromiseCompletionSource<>::SafeCompleteAndNull(_promiseCompletionSource);
}

}  // namespace Zarn::Core
