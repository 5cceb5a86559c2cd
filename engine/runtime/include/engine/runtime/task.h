#pragma once

// Task<T>: the engine's stand-in for a language runtime's task type, usable as a C++20 coroutine
// return type and as a handle on work completed elsewhere (TaskCompletionSource, Workers).
//
// Behaviour
//   - A task coroutine starts eagerly and runs inside the call up to its first suspension.
//   - `co_await task` on the main thread: a completion on the main thread resumes the awaiter
//     inline, inside the completing call; a completion on another thread posts the resumption to
//     MainThreadContext, so it runs at the next Drain. Awaited off the main thread, it resumes on
//     the completing thread.
//   - Final states: completed, faulted (the std::exception_ptr is rethrown unchanged, the same
//     object) and cancelled (TaskCanceledError). A coroutine that lets TaskCanceledError escape
//     ends cancelled.
//
// Ownership (leak-free by construction)
//   - Task handles share a reference-counted state; copies are cheap.
//   - A task coroutine's frame destroys itself as it finishes, after handing its outcome to the
//     state, so a frame never outlives its body, whether or not anyone holds or awaits the task.
//   - While suspended, the frame is owned by the continuation registered on what it awaits. When
//     that task can no longer finish (its last completion source or producing frame is gone), the
//     continuation is dropped and the suspended frame destroyed without resuming: its locals run
//     their destructors, and tasks it would have produced are abandoned in turn.
//   - Frames of other coroutine types awaiting a task are resumed, never destroyed, by it.
//
// Task coroutines may await tasks; take parameters by value and keep `co_await` a whole statement.
// Await a named task (`Task<T> loading = Load(path); T value = co_await loading;`) rather than a
// call with temporaries in it: GCC 12 can destroy such temporaries twice.

#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/runtime/main_thread_context.h"
#include "engine/runtime/task_state.h"

namespace engine {

template <class T = void>
class Task;
template <class T = void>
class TaskCompletionSource;

namespace detail {

template <class T>
class TaskPromiseBase : public TaskPromiseMarker {
 public:
  TaskPromiseBase() : _state(std::make_shared<TaskState<T>>()) {}
  TaskPromiseBase(const TaskPromiseBase&) = delete;
  TaskPromiseBase& operator=(const TaskPromiseBase&) = delete;
  // Reached with the state still held only when the frame is destroyed while suspended.
  ~TaskPromiseBase() {
    if (_state) {
      _state->Abandon();
    }
  }

  Task<T> get_return_object();
  std::suspend_never initial_suspend() noexcept { return {}; }

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> handle) noexcept {
      Promise& promise = handle.promise();
      std::shared_ptr<TaskState<T>> state = std::move(promise._state);
      std::exception_ptr error = std::move(promise._error);
      std::optional<TaskValue<T>> value = std::move(promise._value);
      // The frame goes first, so continuations never see it half finished.
      handle.destroy();
      if (error) {
        state->TrySetEscaped(std::move(error));
      } else if (value) {
        state->TrySetValue(std::move(*value));
      }
    }
    void await_resume() const noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }

  void unhandled_exception() noexcept { _error = std::current_exception(); }

 protected:
  std::shared_ptr<TaskState<T>> _state;
  std::exception_ptr _error;
  std::optional<TaskValue<T>> _value;
};

template <class T>
class TaskPromise : public TaskPromiseBase<T> {
 public:
  template <class U = T>
  requires std::is_convertible_v<U&&, T>
  void return_value(U&& value) { this->_value.emplace(std::forward<U>(value)); }
};

template <>
class TaskPromise<void> : public TaskPromiseBase<void> {
 public:
  void return_void() { this->_value.emplace(); }
};

}  // namespace detail

template <class T>
class Task {
 public:
  using promise_type = detail::TaskPromise<T>;
  using Value = detail::TaskValue<T>;
  using ResultRef = std::conditional_t<std::is_void_v<T>, void, const Value&>;

  // An empty handle; only assignment and IsValid may be used on it.
  Task() = default;

  static Task FromResult(Value value) requires(!std::is_void_v<T>) {
    auto state = std::make_shared<detail::TaskState<T>>();
    state->TrySetValue(std::move(value));
    return Task(std::move(state));
  }
  static Task FromResult() requires std::is_void_v<T> {
    auto state = std::make_shared<detail::TaskState<T>>();
    state->TrySetValue({});
    return Task(std::move(state));
  }
  static Task FromException(std::exception_ptr error) {
    auto state = std::make_shared<detail::TaskState<T>>();
    state->TrySetException(std::move(error));
    return Task(std::move(state));
  }
  static Task Canceled() {
    auto state = std::make_shared<detail::TaskState<T>>();
    state->TrySetCanceled();
    return Task(std::move(state));
  }

  bool IsValid() const noexcept { return _state != nullptr; }
  TaskStatus Status() const { return _state->Status(); }
  // True in any final state (as a language runtime's task reports it), faulted and cancelled too.
  bool IsCompleted() const { return _state->IsDone(); }
  bool IsCompletedSuccessfully() const { return Status() == TaskStatus::Completed; }
  bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
  bool IsCanceled() const { return Status() == TaskStatus::Canceled; }

  // The value; rethrows the fault or the cancellation; throws std::logic_error while running
  // (blocking would deadlock the main thread on posted completions).
  ResultRef Result() const {
    _state->RethrowIfFailed();
    if constexpr (!std::is_void_v<T>) {
      return _state->GetValue();
    }
  }
  // The fault, or the TaskCanceledError of a cancelled task; null otherwise.
  std::exception_ptr Exception() const { return _state->GetError(); }

  // Runs `callback` once the task is done, in any final state: inline if it already is; else by
  // the same rule as `co_await` (registered on the main thread, it runs there). It is dropped
  // unrun if the task is abandoned. For bridges that are not coroutines.
  void OnCompleted(std::function<void()> callback) const {
    detail::TaskCallback entry = detail::MakeTaskCallback(std::move(callback));
    if (!_state->TryRegister(entry)) {
      entry.run();
    }
  }

  // Runs `callback` once the task is done, in any final state, on the thread that completes it
  // (inline if it already is), whichever thread registered it: a runtime's continuation on its
  // default scheduler. It must touch nothing that only the main thread may (the engine, its
  // objects); an exception it throws goes to the log. Dropped unrun if the task is abandoned.
  void ContinueWith(std::function<void()> callback) const {
    detail::TaskCallback entry{std::move(callback), false};
    if (!_state->TryRegister(entry)) {
      detail::DispatchTaskCallback(entry);
    }
  }

  // Fire and forget: a fault or cancellation is posted to the main thread, where the drain hands
  // it to Log::Exception as an unhandled exception.
  void Detach() const {
    if (!_state) {
      return;
    }
    detail::TaskCallback entry{[state = _state] { PostUnhandled(state->GetError()); }, false};
    if (!_state->TryRegister(entry)) {
      PostUnhandled(_state->GetError());
    }
  }

  detail::TaskAwaiter<T> operator co_await() const { return detail::TaskAwaiter<T>(_state); }

 private:
  friend class detail::TaskPromiseBase<T>;
  friend class TaskCompletionSource<T>;

  explicit Task(std::shared_ptr<detail::TaskState<T>> state) : _state(std::move(state)) {}

  static void PostUnhandled(std::exception_ptr error) {
    if (error) {
      MainThreadContext::Current().Post([error] { std::rethrow_exception(error); });
    }
  }

  std::shared_ptr<detail::TaskState<T>> _state;
};

template <class T>
Task<T> detail::TaskPromiseBase<T>::get_return_object() {
  return Task<T>(_state);
}

}  // namespace engine
