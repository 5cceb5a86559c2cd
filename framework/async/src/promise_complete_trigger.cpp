#include "framework/async/promise_complete_trigger.h"

namespace Zarn::Core::Asyncs {

Promise<> PromiseCompleteTrigger::Wait() {
  _completionSource.emplace();
  Promise<> promise = _completionSource->promise();
  SetEnabled(false);
  return promise;
}

void PromiseCompleteTrigger::OnEnable() {
  // The source stays held: each enabling completes the same promise again.
  if (_completionSource) _completionSource->SetResult();
}

}  // namespace Zarn::Core::Asyncs
