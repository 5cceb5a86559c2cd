#pragma once

// The one awaiter of a promise, made with it; it holds the whole completion state. A promise
// handle (Promise<T>) is a counted reference to it.

#include <exception>
#include <utility>

#include "engine/core/event/event.h"
#include "framework/async/async_interfaces.h"
#include "framework/async/internal/frame_registry.h"
#include "framework/async/internal/promise_core.h"

namespace Zarn::Core::Asyncs {

template <class T>
class Promise;

template <class T = void>
class PromiseAwaiter final : public Internal::PromiseCore, public IAsyncAwaiter<T> {
 public:
  PromiseAwaiter() noexcept : PromiseCore(/*singleContinuation=*/true) {}

  bool IsCompleted() const override { return PromiseCore::IsCompleted(); }
  // Rethrows a stored failure; otherwise the result (the default value while pending).
  T GetResult() override {
    RethrowIfFailed();
    return _result;
  }
  // Replaces the stored continuation: only the flow that began to wait last resumes.
  void OnCompleted(Continuation continuation) override {
    PromiseCore::OnCompleted(std::move(continuation));
  }

  void CompleteWithResult(T result) {
    _result = std::move(result);
    CompleteSteps();
  }

  // Promise<T>::SetResult: ignored once terminated.
  void SetResult(T result) {
    Internal::OperationScope scope;
    Internal::CoreRef self(shared_from_this());
    if (!BeginSetResult()) return;
    CompleteWithResult(std::move(result));
  }

 private:
  void ResetResult() override { _result = T{}; }

  T _result{};
};

template <>
class PromiseAwaiter<void> final : public Internal::PromiseCore, public IAsyncAwaiter<void> {
 public:
  PromiseAwaiter() noexcept : PromiseCore(/*singleContinuation=*/false) {}

  bool IsCompleted() const override { return PromiseCore::IsCompleted(); }
  void GetResult() override { RethrowIfFailed(); }
  // Appends: every flow waiting on the promise resumes, in the order it began to wait.
  void OnCompleted(Continuation continuation) override {
    PromiseCore::OnCompleted(std::move(continuation));
  }

  void CompleteWithResult() { CompleteSteps(); }
  void SetResult();

  // Raised with the promise every time it completes.
  engine::Event<Promise<void>>& finish() { return _finish; }
  void ReportFinish();

 private:
  void RaiseFinish() override { ReportFinish(); }

  engine::Event<Promise<void>> _finish;
};

}  // namespace Zarn::Core::Asyncs
