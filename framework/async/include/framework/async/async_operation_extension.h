#pragma once

// Engine asynchronous operations (scene loads, asset loads, web requests) as promises and tasks.
// An operation is anything with isDone(), progress() (0 to 1) and a `Completed` event raised with
// the operation once it is done. The operation must outlive every wait on it.

#include <concepts>
#include <functional>
#include <utility>

#include "engine/core/event/delegate.h"
#include "engine/core/event/event.h"
#include "engine/runtime/task.h"
#include "framework/async/promise.h"

namespace Zarn::Core::Asyncs {

template <class Op>
concept EngineAsyncOperation = requires(Op& op) {
  { op.isDone() } -> std::convertible_to<bool>;
  { op.progress() } -> std::convertible_to<float>;
  op.Completed += engine::Delegate<void(Op&)>();
  op.Completed -= engine::Delegate<void(Op&)>();
};

namespace Internal {
// A task completed on a later pass of the main loop, through the main thread's context.
engine::Task<> TaskYield();
}  // namespace Internal

class IAsyncOperationProgressListener {
 public:
  virtual ~IAsyncOperationProgressListener() = default;
  virtual void Report(float progress) = 0;
};

// A promise completed by the operation's completed event; the handler unsubscribes itself first.
// An operation that is already done completes the promise at once, since its event will not come
// again.
class AsyncOperationCompletionSource {
 public:
  template <EngineAsyncOperation Op>
  explicit AsyncOperationCompletionSource(Op& asyncOperation) : _promise(Promise<>::Create()) {
    if (asyncOperation.isDone()) {
      _promise.SetResult();
      return;
    }
    // Keyed by the promise, so the handler can name itself for removal.
    const void* key = _promise.Ref().get();
    asyncOperation.Completed +=
        engine::Delegate<void(Op&)>(engine::Lambda(key, [key, promise = _promise](Op& op) {
          op.Completed -= engine::Delegate<void(Op&)>(engine::Lambda(key, [](Op&) {}));
          promise.SetResult();
        }));
  }

  const Promise<>& promise() const { return _promise; }

 private:
  Promise<> _promise;
};

class PromiseRoutinesExtension {
 public:
  // Completes by the operation's completed event; at once for no operation.
  template <EngineAsyncOperation Op>
  static Promise<> ToPromise(Op* asyncOperation) {
    if (asyncOperation == nullptr) co_return;
    const AsyncOperationCompletionSource source(*asyncOperation);
    co_await source.promise();
  }

  // Polls the operation once a pass until it is done, reporting (args, progress) after each pass.
  template <class T, EngineAsyncOperation Op>
  static Promise<> ToPromise(Op& asyncOperation, T args, std::function<void(T, float)> progress) {
    return Poll<T>(&asyncOperation, std::move(args), std::move(progress));
  }

 private:
  template <class T, class Op>
  static Promise<> Poll(Op* op, T args, std::function<void(T, float)> progress) {
    while (!op->isDone()) {
      co_await Promise<>::Yield();
      if (progress) progress(args, op->progress());
    }
  }
};

class AsyncOperationExtension {
 public:
  // Completes once the operation is found done, testing it once a pass.
  template <EngineAsyncOperation Op>
  static engine::Task<> ToTask(Op& asyncOperation) {
    return Poll(&asyncOperation, std::function<void(float)>());
  }
  // Reports progress after every pass, then tests for done: one report per pass waited, the last
  // in the pass that finds the operation done; none when it is done at the call.
  template <EngineAsyncOperation Op>
  static engine::Task<> ToTask(Op& asyncOperation, std::function<void(float)> progress) {
    return Poll(&asyncOperation, std::move(progress));
  }
  template <EngineAsyncOperation Op>
  static engine::Task<> ToTask(Op& asyncOperation, IAsyncOperationProgressListener* listener) {
    std::function<void(float)> report;
    if (listener != nullptr) report = [listener](float value) { listener->Report(value); };
    return Poll(&asyncOperation, std::move(report));
  }

 private:
  template <class Op>
  static engine::Task<> Poll(Op* op, std::function<void(float)> progress) {
    while (!op->isDone()) {
      engine::Task<> pass = Internal::TaskYield();
      co_await pass;
      if (progress) progress(op->progress());
    }
  }
};

}  // namespace Zarn::Core::Asyncs
