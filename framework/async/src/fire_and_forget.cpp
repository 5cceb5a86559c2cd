/*
 * Calls back when a promise finishes, at once if it already has, and builds failure reporting for
 * unawaited promises on that.
 */
#include "framework/async/internal/fire_and_forget.h"

#include <memory>
#include <utility>

namespace Zarn::Core::Asyncs::Internal {

void WhenFinished(const Promise<>& promise, std::function<void(const Promise<>&)> finished) {
  if (promise.IsCompleted()) {
    finished(promise);
    return;
  }
  // The weak reference keeps this callback from holding the promise alive; if the promise goes
  // first, finished is not called.
  promise.GetAwaiter().OnCompleted(
      engine::Lambda([weak = WeakCoreRef(promise.Ref().get()), finished = std::move(finished)] {
        if (PromiseCore* core = weak.lock()) {
          finished(Promise<>(static_cast<PromiseAwaiter<void>*>(core)));
        }
      }));
}

void ForgetReportingFailure(const Promise<>& promise) {
  WhenFinished(promise, [](const Promise<>& finished) {
    try {
      finished.GetAwaiter().GetResult();
    } catch (...) {
      ReportUnhandled(std::current_exception());
    }
  });
}

}  // namespace Zarn::Core::Asyncs::Internal
