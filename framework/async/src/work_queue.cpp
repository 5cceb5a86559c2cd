#include "framework/async/internal/work_queue.h"

#include <utility>

namespace Zarn::Core::Asyncs::Internal {

void ManualResetEvent::Set(std::exception_ptr failure) {
  {
    const std::lock_guard lock(mutex_);
    if (set_) return;
    set_ = true;
    failure_ = std::move(failure);
  }
  signalled_.notify_all();
}

void ManualResetEvent::Wait() {
  std::unique_lock lock(mutex_);
  signalled_.wait(lock, [this] { return set_; });
  if (failure_) std::rethrow_exception(failure_);
}

bool ManualResetEvent::IsSet() const {
  const std::lock_guard lock(mutex_);
  return set_;
}

WorkRequest::WorkRequest(SendOrPostCallback callback, std::any state,
                         std::shared_ptr<ManualResetEvent> waitHandle)
    : delegateCallback_(std::move(callback)),
      delegateState_(std::move(state)),
      waitHandle_(std::move(waitHandle)) {}

WorkRequest::~WorkRequest() {
  if (waitHandle_) waitHandle_->Set(std::make_exception_ptr(SendCanceledError()));
}

void WorkRequest::Invoke() {
  if (!waitHandle_) {
    if (delegateCallback_) delegateCallback_(delegateState_);
    return;
  }
  const std::shared_ptr<ManualResetEvent> waitHandle = std::exchange(waitHandle_, nullptr);
  std::exception_ptr failure;
  try {
    if (delegateCallback_) delegateCallback_(delegateState_);
  } catch (...) {
    failure = std::current_exception();
  }
  waitHandle->Set(std::move(failure));
}

WorkQueue::WorkQueue(std::size_t initialCapacity) { requests_.reserve(initialCapacity); }

void WorkQueue::Enqueue(WorkRequest request) {
  const std::lock_guard lock(mutex_);
  requests_.push_back(std::move(request));
}

void WorkQueue::Clear() {
  std::vector<WorkRequest> dropped;
  {
    const std::lock_guard lock(mutex_);
    dropped.swap(requests_);
    head_ = 0;
  }
  // Released senders learn of it outside the lock.
}

std::size_t WorkQueue::Count() const {
  const std::lock_guard lock(mutex_);
  return requests_.size() - head_;
}

void WorkQueue::Drain() {
  const std::lock_guard lock(mutex_);
  const std::size_t count = requests_.size() - head_;
  for (std::size_t i = 0; i < count; ++i) {
    // Taken out before it runs: work it queues may grow the vector under it.
    WorkRequest request = std::move(requests_[head_]);
    ++head_;
    if (head_ == requests_.size()) {
      requests_.clear();
      head_ = 0;
    }
    request.Invoke();
  }
  // Drop the moved-from prefix once it is the larger part.
  if (head_ > 0 && head_ * 2 >= requests_.size()) {
    requests_.erase(requests_.begin(), requests_.begin() + static_cast<std::ptrdiff_t>(head_));
    head_ = 0;
  }
}

}  // namespace Zarn::Core::Asyncs::Internal
