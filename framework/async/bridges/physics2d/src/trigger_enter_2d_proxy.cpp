/*
 * Keeps at most one pending source: a wait puts a fresh one in the field, and a contact completes
 * it.
 */
#include "framework/async/bridges/physics2d/trigger_enter_2d_proxy.h"

namespace Zarn::Core::Asyncs {

Promise<> TriggerEnter2DProxy::WaitTriggerAsync() {
  _promiseCompletionSource.emplace();
  return _promiseCompletionSource->promise();
}

void TriggerEnter2DProxy::OnTrigger2DEnter(engine::Collider2D& /*other*/) {
  PromiseCompletionSource<>::SafeCompleteAndNull(_promiseCompletionSource);
}

}  // namespace Zarn::Core::Asyncs
