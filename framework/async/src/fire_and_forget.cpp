#include "framework/async/internal/fire_and_forget.h"

#include <memory>
#include <utility>

#include "framework/async/promise_synchronization_context.h"

namespace Zarn::Core::Asyncs::Internal {

void WhenFinished(const Promise<>& promise, std::function<void(const Promise<>&)> finished) {
  if (promise.IsCompleted()) {
    finished(promise);
    return;
  }
  std::weak_ptr<PromiseCore> weak = promise.Ref().shared();
  promise.GetAwaiter().OnCompleted(
      engine::Lambda([weak = std::move(weak), finished = std::move(finished)] {
        if (const auto core = weak.lock()) {
          finished(Promise<>(std::static_pointer_cast<PromiseAwaiter<void>>(core)));
        }
      }));
}

void ReportUnhandled(std::exception_ptr error) {
  PromiseSynchronizationContext::Current().Post([error] { std::rethrow_exception(error); });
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
