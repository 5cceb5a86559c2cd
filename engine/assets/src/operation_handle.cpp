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
  detail::OperationState* state = owner_->state_.get();
  if (state == nullptr || !handler) return *this;
  if (state->done) {
    OperationHandle handle(*owner_);
    handler(handle);
    return *this;
  }
  state->completed += std::move(handler);
  return *this;
}

OperationHandle::CompletedEvent& OperationHandle::CompletedEvent::operator-=(
    const Delegate<void(OperationHandle&)>& handler) {
  if (detail::OperationState* state = owner_->state_.get()) state->completed -= handler;
  return *this;
}

bool OperationHandle::isDone() const { return state_ != nullptr && state_->done; }

float OperationHandle::progress() const { return state_ != nullptr ? state_->progress : 0.0f; }

int OperationHandle::priority() const { return state_ != nullptr ? state_->priority : 0; }

void OperationHandle::SetPriority(int priority) {
  if (state_) state_->priority = priority;
}

bool OperationHandle::allowSceneActivation() const {
  return state_ == nullptr || state_->allowSceneActivation;
}

void OperationHandle::SetAllowSceneActivation(bool allow) {
  if (state_) state_->allowSceneActivation = allow;
}

const std::string& OperationHandle::error() const {
  return state_ != nullptr ? state_->error : kNoError;
}

OperationHandle OperationHandle::Make() {
  OperationHandle handle;
  handle.state_ = std::make_shared<detail::OperationState>();
  return handle;
}

void OperationHandle::SetProgress(float progress) {
  if (state_ && !state_->done) state_->progress = std::clamp(progress, 0.0f, 1.0f);
}

void OperationHandle::Finish(std::string error) {
  if (!state_ || state_->done) return;
  state_->done = true;
  state_->progress = 1.0f;
  state_->error = std::move(error);
  // The handlers run once: the list is dropped, so nothing they capture outlives the operation.
  Event<OperationHandle&> completed = std::move(state_->completed);
  state_->completed.Clear();
  OperationHandle handle(*this);
  completed.Invoke(handle);
}

}  // namespace engine
