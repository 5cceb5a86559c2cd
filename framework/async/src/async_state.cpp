/*
 * Creates the stock states and defines how they decide that they are done. States are polled: an
 * owner such as a chain calls Update each pass, and the state sets its completion from a timer,
 * callback or enumerator. GetAwaiter and ToRoutine only wait for completion without driving the
 * state, and both need it to be owned by a shared_ptr already.
 */
#include "framework/async/async_state.h"

#include <stdexcept>
#include <utility>

#include "engine/core/time.h"
#include "framework/async/internal/async_states.h"

namespace Zarn::Core::Asyncs {

std::shared_ptr<AsyncStateAwaiter> AsyncState::GetAwaiter() {
  return AsyncStateAwaiter::Create(shared_from_this());
}

namespace {
// The by-value pointer lives in the coroutine frame and keeps the state alive between frames. A
// state that is already complete ends the routine without a wait.
engine::Routine WaitUntilComplete(std::shared_ptr<AsyncState> state) {
  while (!state->isComplete()) {
    co_await engine::Wait::NextFrame();
  }
}
}  // namespace

engine::Routine AsyncState::ToRoutine() { return WaitUntilComplete(shared_from_this()); }

std::shared_ptr<AsyncState> AsyncState::Empty() {
  return std::make_shared<Internal::AsyncStateEmpty>();
}

std::shared_ptr<AsyncState> AsyncState::Never() {
  return std::make_shared<Internal::AsyncStateNever>();
}

std::shared_ptr<AsyncState> AsyncState::FromTimer(float time) {
  return std::make_shared<Internal::AsyncStateTimer>(time);
}

std::shared_ptr<AsyncState> AsyncState::FromAwait(std::function<void(AsyncStateInfo&)> awaitFunc) {
  return std::make_shared<Internal::AsyncStateAwait>(std::move(awaitFunc));
}

std::shared_ptr<AsyncState> AsyncState::MakeAwaitArgs(std::function<void(AsyncStateInfo&)> bound) {
  return std::make_shared<Internal::AsyncStateAwait>(std::move(bound));
}

std::shared_ptr<AsyncState> AsyncState::FromAsyncOperation(
    std::function<OperationDone()> asyncFunc) {
  return std::make_shared<Internal::AsyncStateOperation>(std::move(asyncFunc));
}

std::shared_ptr<AsyncState> AsyncState::MakeOperationArgs(std::function<OperationDone()> bound) {
  return std::make_shared<Internal::AsyncStateOperation>(std::move(bound));
}

std::shared_ptr<AsyncState> AsyncState::MakeTask(std::function<bool()> taskDone) {
  return std::make_shared<Internal::AsyncStateTask>(std::move(taskDone));
}

namespace Internal {

void AsyncStateTimer::Update() {
  // With 0.5 s left and frames of 0.2 s, the remainder goes 0.3, 0.1, -0.1, so the third update
  // completes the state.
  _time -= static_cast<float>(engine::Time::deltaTime());
  SetComplete(_time <= 0.0f);
}

void AsyncStateAwait::Update() {
  // The callback sees the current flag, and leaving it untouched leaves the state as it was.
  _info.IsComplete = isComplete();
  _awaitFunc(_info);
  SetComplete(_info.IsComplete);
}

void AsyncStateOperation::Update() {
  // In a chain this throw is caught by the step's update, logged, and costs the command its place.
  if (!_asyncOperation)
    throw std::logic_error("The state has no asynchronous operation to look at");
  _info.IsComplete = isComplete();
  _info.IsComplete = _asyncOperation();
  SetComplete(_info.IsComplete);
}

void AsyncStateTask::Update() {
  if (!_taskDone) throw std::logic_error("The state has no task to look at");
  SetComplete(_taskDone());
}

// The enumerator returns true once and false afterwards, so the state completes on its second
// update.
AsyncStateRoutine::AsyncStateRoutine(engine::Wait::EndOfFrameWait /*wait*/)
    : _enumerator([yielded = false]() mutable { return !std::exchange(yielded, true); }) {}

std::shared_ptr<AsyncStateRoutine> AsyncStateRoutine::ForOperation(OperationDone operation) {
  return std::make_shared<AsyncStateRoutine>(RoutineEnumerator([operation = std::move(operation)] {
    return !operation();  // one more step while the operation runs
  }));
}

void AsyncStateRoutine::Update() {
  // False from the enumerator means it has no more steps. An empty enumerator completes the state
  // instead of throwing.
  if (!_enumerator || !_enumerator()) SetComplete(true);
}

}  // namespace Internal
}  // namespace Zarn::Core::Asyncs
