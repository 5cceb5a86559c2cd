#pragma once

// Internals shared by Task, TaskCompletionSource and the task coroutine. Not for direct use.

#include <atomic>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/log/log.h"
#include "engine/runtime/main_thread_context.h"
#include "engine/runtime/task_canceled_error.h"

namespace engine {

enum class TaskStatus { Running, Completed, Faulted, Canceled };

namespace detail {

template <class T>
using TaskValue = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

// Marks the promise types of our own task coroutines, whose frames a continuation may destroy.
struct TaskPromiseMarker {};

// Resumes a suspended frame at most once. When it owns the frame (a task coroutine) and is
// destroyed without resuming it, it destroys the frame: nothing can resume it any more.
class FrameOwner {
 public:
  FrameOwner(std::coroutine_handle<> handle, bool owns) : _handle(handle), _owns(owns) {}
  FrameOwner(const FrameOwner&) = delete;
  FrameOwner& operator=(const FrameOwner&) = delete;
  ~FrameOwner() {
    if (_handle && _owns) {
      _handle.destroy();
    }
  }
  void Resume() {
    if (auto handle = std::exchange(_handle, {})) {
      handle.resume();
    }
  }
  void Release() { _handle = {}; }

 private:
  std::coroutine_handle<> _handle;
  bool _owns;
};

struct TaskCallback {
  std::function<void()> run;
  // Registered on the main thread: a completion on another thread posts `run` to it.
  bool backToMain = false;
};

inline TaskCallback MakeTaskCallback(std::function<void()> run) {
  return TaskCallback{std::move(run), MainThreadContext::Current().IsMainThread()};
}

inline void DispatchTaskCallback(TaskCallback& callback) {
  MainThreadContext& main = MainThreadContext::Current();
  if (callback.backToMain && !main.IsMainThread()) {
    main.Post(std::move(callback.run));
    return;
  }
  try {
    callback.run();
  } catch (...) {
    // A continuation that throws must not stop the others or escape into the completer.
    Log::Exception(std::current_exception());
  }
}

inline bool IsCancellation(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const TaskCanceledError&) {
    return true;
  } catch (...) {
    return false;
  }
}

// The shared, reference-counted state of one task. The outcome is written once, under the lock,
// before the status is published; it is read without the lock once the status says so.
template <class T>
class TaskState {
 public:
  using Value = TaskValue<T>;

  TaskStatus Status() const { return _status.load(std::memory_order_acquire); }
  bool IsDone() const { return Status() != TaskStatus::Running; }

  bool TrySetValue(Value value) {
    return Finish(TaskStatus::Completed, [&] { _value.emplace(std::move(value)); });
  }
  bool TrySetException(std::exception_ptr error) {
    return Finish(TaskStatus::Faulted, [&] { _error = std::move(error); });
  }
  bool TrySetCanceled(std::exception_ptr error = nullptr) {
    if (!error) {
      error = std::make_exception_ptr(TaskCanceledError());
    }
    return Finish(TaskStatus::Canceled, [&] { _error = std::move(error); });
  }
  // A task coroutine's escaping exception: cancellation or fault, by its type.
  bool TrySetEscaped(std::exception_ptr error) {
    return IsCancellation(error) ? TrySetCanceled(std::move(error))
                                 : TrySetException(std::move(error));
  }

  // Stores the callback, or returns false (leaving it untouched) when the task is already done.
  // A task abandoned by its producers destroys the callback at once: it could never run.
  bool TryRegister(TaskCallback& callback) {
    TaskCallback dropped;
    {
      std::lock_guard lock(_mutex);
      if (IsDone()) {
        return false;
      }
      if (!_abandoned) {
        _callbacks.push_back(std::move(callback));
        return true;
      }
      dropped = std::move(callback);
    }
    return true;
  }

  // Called when the last producer (completion source or coroutine frame) is gone before the task
  // finished. The waiting continuations can never run; dropping them frees suspended task frames.
  void Abandon() {
    std::vector<TaskCallback> dropped;
    {
      std::lock_guard lock(_mutex);
      if (IsDone()) {
        return;
      }
      _abandoned = true;
      dropped.swap(_callbacks);
    }
  }

  // Valid once the status is Completed.
  const Value& GetValue() const { return *_value; }
  // The fault, or the cancellation error; null while running or after success.
  std::exception_ptr GetError() const { return IsDone() ? _error : nullptr; }

  void RethrowIfFailed() const {
    switch (Status()) {
      case TaskStatus::Running:
        throw std::logic_error("The task has not completed yet.");
      case TaskStatus::Faulted:
      case TaskStatus::Canceled:
        std::rethrow_exception(_error);
      case TaskStatus::Completed:
        return;
    }
  }

 private:
  template <class Store>
  bool Finish(TaskStatus status, Store&& store) {
    std::vector<TaskCallback> callbacks;
    {
      std::lock_guard lock(_mutex);
      if (IsDone()) {
        return false;
      }
      store();
      callbacks.swap(_callbacks);
      _status.store(status, std::memory_order_release);
    }
    for (auto& callback : callbacks) {
      DispatchTaskCallback(callback);
    }
    return true;
  }

  std::atomic<TaskStatus> _status{TaskStatus::Running};
  std::mutex _mutex;
  std::optional<Value> _value;
  std::exception_ptr _error;
  std::vector<TaskCallback> _callbacks;
  bool _abandoned = false;
};

// Held by completion sources: when the last copy goes, an unfinished task is abandoned.
template <class T>
class TaskProducer {
 public:
  TaskProducer() : _state(std::make_shared<TaskState<T>>()) {}
  TaskProducer(const TaskProducer&) = delete;
  TaskProducer& operator=(const TaskProducer&) = delete;
  ~TaskProducer() { _state->Abandon(); }
  const std::shared_ptr<TaskState<T>>& State() const { return _state; }

 private:
  std::shared_ptr<TaskState<T>> _state;
};

template <class T>
class TaskAwaiter {
 public:
  explicit TaskAwaiter(std::shared_ptr<TaskState<T>> state) : _state(std::move(state)) {}

  bool await_ready() const noexcept { return _state->IsDone(); }

  template <class Promise>
  bool await_suspend(std::coroutine_handle<Promise> handle) {
    // Locals live on the resumer's stack: once registered, another thread may resume and finish
    // the frame (this awaiter included) before this function returns.
    std::shared_ptr<TaskState<T>> state = _state;
    constexpr bool kOwnsFrame = std::is_base_of_v<TaskPromiseMarker, Promise>;
    auto owner = std::make_shared<FrameOwner>(handle, kOwnsFrame);
    TaskCallback callback = MakeTaskCallback([owner] { owner->Resume(); });
    if (!state->TryRegister(callback)) {
      owner->Release();
      return false;  // finished meanwhile: carry on without suspending
    }
    return true;
  }

  T await_resume() const {
    _state->RethrowIfFailed();
    if constexpr (!std::is_void_v<T>) {
      return _state->GetValue();
    }
  }

 private:
  std::shared_ptr<TaskState<T>> _state;
};

}  // namespace detail
}  // namespace engine
