/*
 * Runs promise factories for a component and keeps one cancellation token per factory, so that
 * starting a factory again first ends its earlier run. Both entry points build a key and meet in
 * StartRun, which cancels, calls the factory, attaches the component-wide, per-key and caller's
 * tokens, and then routes the outcome to one of two callbacks. OnDestroy and the destructor both
 * fire the component-wide token, and whichever comes first does the work.
 */
#include "framework/async/promise_runner_component.h"

#include <algorithm>

#include "framework/async/internal/fire_and_forget.h"

namespace Zarn::Core::Asyncs {

PromiseRunnerComponent::~PromiseRunnerComponent() {
  // A component that never woke gets no OnDestroy; its runs still end with it.
  FireComponentToken();
}

void PromiseRunnerComponent::OnDestroy() { FireComponentToken(); }

void PromiseRunnerComponent::FireComponentToken() {
  if (std::exchange(_fired, true)) return;
  _token->Cancel();
}

void PromiseRunnerComponent::Promise(PromiseFactory factory,
                                     PromiseCancellationTokenPtr customToken,
                                     PromiseFinished onComplete) {
  std::function<void()> finished;
  // Captures copies, because the run can finish long after this call has returned. Without
  // onComplete, finished stays empty and is skipped later.
  if (onComplete) finished = [onComplete, factory] { onComplete(factory); };
  const Internal::FactoryKey key(factory);
  StartRun(
      key, [factory] { return factory(); }, std::move(customToken), std::move(finished), nullptr);
}

void PromiseRunnerComponent::Start(PromiseFactory factory, PromiseCancellationTokenPtr customToken,
                                   PromiseFinished onComplete,
                                   std::function<void(std::exception_ptr)> onFailed) {
  std::function<void()> finished;
  if (onComplete) finished = [onComplete, factory] { onComplete(factory); };
  const Internal::FactoryKey key(factory);
  StartRun(
      key, [factory] { return factory(); }, std::move(customToken), std::move(finished),
      std::move(onFailed));
}

void PromiseRunnerComponent::StartRun(const Internal::FactoryKey& key,
                                      const std::function<Asyncs::Promise<>()>& call,
                                      PromiseCancellationTokenPtr customToken,
                                      std::function<void()> onComplete,
                                      std::function<void(std::exception_ptr)> onFailed) {
  // Terminate the run still going, then start the new one; termination is synchronous.
  CancelToken(key);
  Asyncs::Promise<> promise;
  try {
    promise = call();
    promise.WithToken(_token);
    promise.WithToken(AddToken(key));
    promise.WithToken(customToken);
  } catch (...) {
    // A throw from the factory itself or from attaching a token ends here. The error is reported
    // and passed to onFailed, and onComplete is not called.
    const std::exception_ptr error = std::current_exception();
    Internal::ReportUnhandled(error);
    if (onFailed) onFailed(error);
    return;
  }
  Internal::WhenFinished(promise,
                         [onComplete = std::move(onComplete),
                          onFailed = std::move(onFailed)](const Asyncs::Promise<>& finished) {
                           try {
                             // Rethrows the failure of a finished promise, which is how this
                             // callback tells the two outcomes apart.
                             finished.GetAwaiter().GetResult();
                           } catch (...) {
                             const std::exception_ptr error = std::current_exception();
                             Internal::ReportUnhandled(error);
                             if (onFailed) onFailed(error);
                             return;
                           }
                           // Stands outside the try block, so an exception from onComplete itself
                           // is not passed to onFailed.
                           if (onComplete) onComplete();
                         });
}

// Leaves _fired alone, so destroying the component later still cancels the token once more.
void PromiseRunnerComponent::CancelAllPromises() { _token->Cancel(); }

// Finds the token by a linear search and creates it on first use. Entries stay in the list after a
// cancel, so equal keys keep getting the same token.
PromiseCancellationTokenPtr PromiseRunnerComponent::AddToken(const Internal::FactoryKey& key) {
  const auto found = std::find_if(_tokens.begin(), _tokens.end(),
                                  [&](const auto& entry) { return entry.first == key; });
  if (found != _tokens.end()) return found->second;
  _tokens.emplace_back(key, MakeCancellationToken());
  return _tokens.back().second;
}

void PromiseRunnerComponent::CancelToken(const Internal::FactoryKey& key) {
  const PromiseCancellationTokenPtr token = AddToken(key);
  token->Cancel();
}

}  // namespace Zarn::Core::Asyncs
