#pragma once

// AsyncState: work that takes several frames, polled by the planner. The planner starts a state
// once, updates it once per pass and asks whether it is complete; a command chain is itself a
// state. A state raises neither event by itself: the chain machinery raises onComplete when it sees
// the state complete (and onTerminate in one termination case).
//
// States are shared objects (std::shared_ptr): the creator, the command that runs it and every
// awaiter hooked to it may hold one. Await one from an asynchronous method returning a promise with
// `co_await *state;` (or a named `auto awaiter = state->GetAwaiter(); co_await awaiter;`). A state
// must be awaited before it completes: awaiting one that is complete already goes on at once.

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/event/event.h"
#include "engine/core/routine.h"
#include "engine/runtime/task.h"

namespace Zarn::Core::Asyncs {

class AsyncStateAwaiter;

// The record through which an await callback and its state talk.
class AsyncStateInfo {
 public:
  bool IsComplete = false;    // set by the callback when its work is done
  bool IsTerminated = false;  // set by the state's Terminate; the callback may read it
};

// Whether an engine asynchronous operation is done, as the states poll it.
using OperationDone = std::function<bool()>;
// A step-wise routine: each call advances it by one step and returns false once it has ended.
using RoutineEnumerator = std::function<bool()>;

template <engine::AsyncOperation Operation>
OperationDone PollOperation(Operation operation) {
  auto held = std::make_shared<Operation>(std::move(operation));
  return [held] {
    if constexpr (requires { held->isDone(); }) {
      return static_cast<bool>(held->isDone());
    } else {
      return static_cast<bool>(held->IsDone());
    }
  };
}

class AsyncState : public std::enable_shared_from_this<AsyncState> {
 public:
  AsyncState() = default;
  AsyncState(const AsyncState&) = delete;
  AsyncState& operator=(const AsyncState&) = delete;
  virtual ~AsyncState() = default;

  bool isComplete() const { return _isComplete; }

  engine::Event<> onComplete;
  engine::Event<> onTerminate;

  virtual void Start() {}
  virtual void Update() = 0;
  // Allowed at any moment: before the start, while running, after completion.
  virtual void Terminate() = 0;

  // A new awaiter for this state at every call.
  std::shared_ptr<AsyncStateAwaiter> GetAwaiter();
  // A routine for the engine's routine runner that ends once the state is complete, testing it at
  // every step (the first one inside the start call).
  engine::Routine ToRoutine();

  void ReportComplete() { onComplete.Invoke(); }
  void ReportTerminate() { onTerminate.Invoke(); }

  // New states of the internal kinds; nothing runs until the planner starts them.
  static std::shared_ptr<AsyncState> Empty();
  static std::shared_ptr<AsyncState> Never();
  static std::shared_ptr<AsyncState> FromTimer(float time);
  static std::shared_ptr<AsyncState> FromAwait(std::function<void(AsyncStateInfo&)> awaitFunc);
  template <class T>
  static std::shared_ptr<AsyncState> FromAwait(
      std::type_identity_t<std::function<void(T, AsyncStateInfo&)>> awaitFunc, T args);
  static std::shared_ptr<AsyncState> FromAsyncOperation(std::function<OperationDone()> asyncFunc);
  template <class T>
  static std::shared_ptr<AsyncState> FromAsyncOperation(
      std::type_identity_t<std::function<OperationDone(T)>> asyncFunc, T args);
  // A factory returning any engine operation (something with isDone()).
  template <class F>
  requires engine::AsyncOperation<std::invoke_result_t<F&>>
  static std::shared_ptr<AsyncState> FromAsyncOperation(F asyncFunc) {
    return FromAsyncOperation(std::function<OperationDone()>(
        [asyncFunc = std::move(asyncFunc)]() mutable { return PollOperation(asyncFunc()); }));
  }
  // Complete once the task is, whatever its outcome.
  template <class T>
  static std::shared_ptr<AsyncState> FromTask(engine::Task<T> task);

 protected:
  void SetComplete(bool complete) { _isComplete = complete; }

 private:
  static std::shared_ptr<AsyncState> MakeAwaitArgs(std::function<void(AsyncStateInfo&)> bound);
  static std::shared_ptr<AsyncState> MakeOperationArgs(std::function<OperationDone()> bound);
  static std::shared_ptr<AsyncState> MakeTask(std::function<bool()> taskDone);

  bool _isComplete = false;
};

template <class T>
std::shared_ptr<AsyncState> AsyncState::FromAwait(
    std::type_identity_t<std::function<void(T, AsyncStateInfo&)>> awaitFunc, T args) {
  return MakeAwaitArgs([awaitFunc = std::move(awaitFunc),
                        args = std::move(args)](AsyncStateInfo& info) { awaitFunc(args, info); });
}

template <class T>
std::shared_ptr<AsyncState> AsyncState::FromAsyncOperation(
    std::type_identity_t<std::function<OperationDone(T)>> asyncFunc, T args) {
  return MakeOperationArgs(
      [asyncFunc = std::move(asyncFunc), args = std::move(args)] { return asyncFunc(args); });
}

template <class T>
std::shared_ptr<AsyncState> AsyncState::FromTask(engine::Task<T> task) {
  if (!task.IsValid()) return MakeTask({});
  return MakeTask([task = std::move(task)] { return task.IsCompleted(); });
}

}  // namespace Zarn::Core::Asyncs

#include "framework/async/async_state_awaiter.h"
