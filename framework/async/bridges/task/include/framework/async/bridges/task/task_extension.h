#pragma once

// Tasks and promises meet here. ToPromise turns a task into a promise and ToTask a promise into a
// task; each conversion completes its target on the main thread (a task finishing on a worker is
// brought back there first). A failure crosses over too: a failed or cancelled task fails its
// promise, a failed promise faults its task, and the failure is also reported to the engine log as
// unhandled. A terminated promise counts as completed: its task gets the default value.
//
// Awaiting a typed promise replaces the continuation stored on it (one waiting method per typed
// promise), and ToTask of a Promise<T> waits on it the same way.

#include <exception>
#include <optional>
#include <utility>

#include "engine/runtime/task.h"
#include "engine/runtime/task_completion_source.h"
#include "framework/async/internal/fire_and_forget.h"
#include "framework/async/promise.h"
#include "framework/async/promise_completion_source.h"
#include "framework/services/core/void_type.h"

namespace Zarn::Core::Asyncs {

class TaskExtension {
 public:
  static Promise<> ToPromise(engine::Task<> task);
  template <class T>
  static Promise<T> ToPromise(engine::Task<T> task) {
    PromiseCompletionSource<T> source;
    TaskToPromise<T>(std::move(task), source);
    return source.promise();
  }

  static engine::Task<VoidType> ToTask(Promise<> promise);
  template <class T>
  static engine::Task<T> ToTask(Promise<T> promise) {
    engine::TaskCompletionSource<T> source;
    PromiseToTask<T>(std::move(promise), source);
    return source.GetTask();
  }

 private:
  // Completes the promise once the task is done, on the thread that made the conversion's context.
  template <class T>
  static void TaskToPromise(engine::Task<T> task, PromiseCompletionSource<T> source) {
    task.OnCompleted([task, source] {
      if (task.IsCompletedSuccessfully()) {
        if constexpr (std::is_void_v<T>) {
          source.SetResult();
        } else {
          source.SetResult(task.Result());
        }
        return;
      }
      Fail(source.promise(), task.Exception());
    });
  }
  template <class T>
  static void Fail(const Promise<T>& promise, const std::exception_ptr& error) {
    if (!promise.IsCompleted()) promise.SetException(error);
    Internal::ReportUnhandled(error);
  }

  template <class T>
  static void PromiseToTask(Promise<T> promise, engine::TaskCompletionSource<T> source) {
    if (promise.IsCompleted()) {
      Finish(promise, source);
      return;
    }
    // Weak, as every wait of the runtime: a promise that nobody can complete any more takes this
    // callback, and with it the task's source, along (the task is then abandoned).
    promise.GetAwaiter().OnCompleted(
        engine::Lambda([weak = Internal::WeakCoreRef(promise.Ref().get()), source]() mutable {
          if (Internal::PromiseCore* core = weak.lock()) {
            Finish(Promise<T>(static_cast<PromiseAwaiter<T>*>(core)), source);
          }
        }));
  }
  template <class T>
  static void Finish(const Promise<T>& promise, engine::TaskCompletionSource<T>& source) {
    std::exception_ptr error;
    try {
      T result = promise.GetAwaiter().GetResult();
      source.TrySetResult(std::move(result));
      return;
    } catch (...) {
      error = std::current_exception();
    }
    source.TrySetException(error);
    Internal::ReportUnhandled(error);
  }
};

class TaskCompletionSourceExtension {
 public:
  // Empties the field, then completes the source it held; an empty field is ignored.
  template <class T>
  static void SafeCompleteAndNull(std::optional<engine::TaskCompletionSource<T>>& source,
                                  T result) {
    std::optional<engine::TaskCompletionSource<T>> taken = std::exchange(source, std::nullopt);
    if (taken) taken->SetResult(std::move(result));
  }
};

}  // namespace Zarn::Core::Asyncs
