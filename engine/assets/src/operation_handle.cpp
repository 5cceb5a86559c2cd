/*
 * Tracks one operation through handles that share a single state, so progress set through one copy
 * is seen by the others. Make gives a handle its state. A handle without one reads as not done,
 * with zero progress and no error, and ignores setters and subscriptions. Finish takes effect once
 * and calls the completed handlers.
 */
#include "engine/assets/operation_handle.h"

#include <algorithm>
#include <string>
#include <utility>

namespace engine {

namespace detail {

struct OperationState {
  bool done = false;
  float progress = 0.0f;
  int priority = 0;
  bool allowSceneActivation = true;
  std::string error;
  Event<OperationHandle&> completed;
};

}  // namespace detail

namespace {
const std::string kNoError;
}

OperationHandle::CompletedEvent& OperationHandle::CompletedEvent::operator+=(
    Delegate<void(OperationHandle&)> handler) {
  detail::OperationState* state = _owner->_state.get();
  if (state == nullptr || !handler) return *this;
  // A late subscriber is called before += returns and is not stored, since Finish has already
  // dropped the list.
  if (state->done) {
    OperationHandle handle(*_owner);
    handler(handle);
    return *this;
  }
  state->completed += std::move(handler);
  return *this;
}

OperationHandle::CompletedEvent& OperationHandle::CompletedEvent::operator-=(
    const Delegate<void(OperationHandle&)>& handler) {
  if (detail::OperationState* state = _owner->_state.get()) state->completed -= handler;
  return *this;
}

bool OperationHandle::isDone() const { return _state != nullptr && _state->done; }

float OperationHandle::progress() const { return _state != nullptr ? _state->progress : 0.0f; }

int OperationHandle::priority() const { return _state != nullptr ? _state->priority : 0; }

void OperationHandle::SetPriority(int priority) {
  if (_state) _state->priority = priority;
}

bool OperationHandle::allowSceneActivation() const {
  // Without a state the answer is true, the same as the default in OperationState.
  return _state == nullptr || _state->allowSceneActivation;
}

void OperationHandle::SetAllowSceneActivation(bool allow) {
  if (_state) _state->allowSceneActivation = allow;
}

const std::string& OperationHandle::error() const {
  return _state != nullptr ? _state->error : kNoError;
}

OperationHandle OperationHandle::Make() {
  OperationHandle handle;
  handle._state = std::make_shared<detail::OperationState>();
  return handle;
}

void OperationHandle::SetProgress(float progress) {
  if (_state && !_state->done) _state->progress = std::clamp(progress, 0.0f, 1.0f);
}

void OperationHandle::Finish(std::string error) {
  if (!_state || _state->done) return;
  // Set before the handlers run, so a handler that calls Finish again returns early and one that
  // subscribes is called at once.
  _state->done = true;
  _state->progress = 1.0f;
  _state->error = std::move(error);
  // The handlers run once: the list is dropped, so nothing they capture outlives the operation.
  Event<OperationHandle&> completed = std::move(_state->completed);
  _state->completed.Clear();
  // This copy keeps the state alive even if a handler lets go of the last other handle.
  OperationHandle handle(*this);
  completed.Invoke(handle);
}

}  // namespace engine
