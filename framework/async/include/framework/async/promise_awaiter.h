#pragma once

// The one awaiter of a promise, made with it; it holds the whole completion state. A promise
// handle (Promise<T>) is a counted reference to it.

#include <concepts>
#include <exception>
#include <new>
#include <utility>

#include "engine/core/event/event.h"
#include "framework/async/async_interfaces.h"
#include "framework/async/internal/frame_registry.h"
#include "framework/async/internal/promise_core.h"

namespace Zarn::Core::Asyncs {

template <class T>
class Promise;

namespace Internal {
template <class T>
class PromiseCoreFactory;
}

// It follows the awaiter protocol of IAsyncAwaiter<T> without deriving from it: promise states are
// kept small, and nothing calls them through that interface.
template <class T = void>
class PromiseAwaiter final : public Internal::PromiseCore {
 public:
  using PromiseCore::IsCompleted;
  // Rethrows a stored failure; otherwise the result (the default value while pending).
  T GetResult() {
    RethrowIfFailed();
    return _result;
  }
  // Replaces the stored continuation: only the flow that began to wait last resumes.
  void OnCompleted(Continuation continuation) { PromiseCore::OnCompleted(std::move(continuation)); }

  void CompleteWithResult(T result) {
    _result = std::move(result);
    CompleteSteps(true);
  }

  // The method's own result at its end: inside the step that runs the method, so on the main
  // thread, inside a runtime operation and kept alive by the method.
  void SetMethodResult(T result) {
    if (!BeginSetResult()) return;
    _result = std::move(result);
    CompleteSteps(true);
  }

  // Promise<T>::SetResult: ignored once terminated.
  void SetResult(T result) {
    const Internal::OperationScope scope(registry());
    const Internal::CoreGuard self(*this);
    if (!BeginSetResult()) return;
    _result = std::move(result);
    CompleteSteps(scope.onMainThread());
  }

 private:
  friend class Internal::PromiseCoreFactory<T>;

  PromiseAwaiter(Internal::SlabPool& pool, bool inFrame) noexcept
      : PromiseCore(pool, /*singleContinuation=*/true, inFrame) {}
  ~PromiseAwaiter() override = default;

  void ResetResult() override { _result = T{}; }
  void FreeStandalone() noexcept override {
    Internal::SlabPool& memory = pool();
    this->~PromiseAwaiter();
    memory.Free(this, sizeof(PromiseAwaiter));
  }

  T _result{};
};

template <>
class PromiseAwaiter<void> final : public Internal::PromiseCore {
 public:
  using PromiseCore::IsCompleted;
  void GetResult() { RethrowIfFailed(); }
  // Appends: every flow waiting on the promise resumes, in the order it began to wait.
  void OnCompleted(Continuation continuation) { PromiseCore::OnCompleted(std::move(continuation)); }

  void CompleteWithResult() { CompleteSteps(true); }
  void SetMethodResult() {
    if (BeginSetResult()) CompleteSteps(true);
  }
  void SetResult() {
    const Internal::OperationScope scope(registry());
    const Internal::CoreGuard self(*this);
    if (!BeginSetResult()) return;
    CompleteSteps(scope.onMainThread());
  }

  // Raised with the promise every time it completes.
  engine::Event<Promise<void>>& finish() { return GetExtras().finish; }
  void ReportFinish();

 private:
  friend class Internal::PromiseCoreFactory<void>;

  PromiseAwaiter(Internal::SlabPool& pool, bool inFrame) noexcept
      : PromiseCore(pool, /*singleContinuation=*/false, inFrame) {}
  ~PromiseAwaiter() override = default;

  void RaiseFinish() override {
    // No handle is made for nobody.
    if (extrasIfAny() != nullptr && extrasIfAny()->finish.HasSubscribers()) ReportFinish();
  }
  void FreeStandalone() noexcept override {
    Internal::SlabPool& memory = pool();
    this->~PromiseAwaiter();
    memory.Free(this, sizeof(PromiseAwaiter));
  }
};

namespace Internal {

// Where promise states are made: in a block of their own, or in a method's frame block.
template <class T>
class PromiseCoreFactory {
 public:
  using Core = PromiseAwaiter<T>;

  // A new pending promise of the current engine's runtime, with no handle yet.
  static Core* Standalone() {
    FrameRegistry& registry = FrameRegistry::Current();
    registry.CheckThreadOutside();
    SlabPool& pool = registry.pool();
    return new (pool.Allocate(sizeof(Core))) Core(pool, false);
  }
  static Core* InFrame(void* memory, SlabPool& pool) noexcept {
    return new (memory) Core(pool, true);
  }
};

}  // namespace Internal

namespace Internal {
// What IAsyncAwaiter<T> declares.
template <class A, class T>
concept AsyncAwaiterProtocol = requires(A& awaiter, const A& constAwaiter,
                                        Continuation continuation) {
  { constAwaiter.IsCompleted() } -> std::same_as<bool>;
  { awaiter.GetResult() } -> std::same_as<T>;
  awaiter.OnCompleted(std::move(continuation));
};
static_assert(AsyncAwaiterProtocol<PromiseAwaiter<void>, void>);
static_assert(AsyncAwaiterProtocol<PromiseAwaiter<int>, int>);
}  // namespace Internal
}  // namespace Zarn::Core::Asyncs
