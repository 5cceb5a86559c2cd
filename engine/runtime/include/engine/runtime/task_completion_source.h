#pragma once

#include <exception>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/runtime/task.h"

namespace engine {

// The producer side of a Task. Copies share one task. When the last copy is destroyed before
// completing the task, the task is abandoned: it stays running for its holders, and what awaits
// it is released without resuming (see task.h, Ownership).
template <class T>
class TaskCompletionSource {
 public:
  using Value = detail::TaskValue<T>;

  TaskCompletionSource() : _producer(std::make_shared<detail::TaskProducer<T>>()) {}

  Task<T> GetTask() const { return Task<T>(_producer->State()); }

  bool TrySetResult(Value value) requires(!std::is_void_v<T>) {
    return _producer->State()->TrySetValue(std::move(value));
  }
  bool TrySetResult() requires std::is_void_v<T> { return _producer->State()->TrySetValue({}); }
  bool TrySetException(std::exception_ptr error) {
    return _producer->State()->TrySetException(std::move(error));
  }
  bool TrySetCanceled() { return _producer->State()->TrySetCanceled(); }

  // As the Try forms, but completing a task twice is a programming error and throws.
  void SetResult(Value value) requires(!std::is_void_v<T>) {
    Check(TrySetResult(std::move(value)));
  }
  void SetResult() requires std::is_void_v<T> { Check(TrySetResult()); }
  void SetException(std::exception_ptr error) { Check(TrySetException(std::move(error))); }
  void SetCanceled() { Check(TrySetCanceled()); }

 private:
  static void Check(bool transitioned) {
    if (!transitioned) {
      throw std::logic_error(
          "An attempt was made to transition a task to a final state when it had already "
          "completed.");
    }
  }

  std::shared_ptr<detail::TaskProducer<T>> _producer;
};

}  // namespace engine
