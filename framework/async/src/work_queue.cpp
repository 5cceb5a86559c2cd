/*
 * Carries work between threads: requests are queued under a lock, run in order by Drain, and may
 * hold an event on which a sender waits. The event receives the outcome of the call or, if the
 * request is dropped unrun, a SendCanceledError, so a waiting sender is released either way.
 */
#include "framework/async/internal/work_queue.h"

#include <utility>

namespace Zarn::Core::Asyncs::Internal {

void ManualResetEvent::Set(std::exception_ptr failure) {
  {
    const std::lock_guard lock(_mutex);
    // The first outcome wins; later calls change nothing.
    if (_set) return;
    _set = true;
    _failure = std::move(failure);
  }
  _signalled.notify_all();
}

void ManualResetEvent::Wait() {
  std::unique_lock lock(_mutex);
  // The predicate covers a Set that came before the wait as well as spurious wakeups.
  _signalled.wait(lock, [this] { return _set; });
  if (_failure) std::rethrow_exception(_failure);
}

bool ManualResetEvent::IsSet() const {
  const std::lock_guard lock(_mutex);
  return _set;
}

WorkRequest::WorkRequest(SendOrPostCallback callback, std::any state,
                         std::shared_ptr<ManualResetEvent> waitHandle)
    : _delegateCallback(std::move(callback)),
      _delegateState(std::move(state)),
      _waitHandle(std::move(waitHandle)) {}

WorkRequest::~WorkRequest() {
  if (_waitHandle) _waitHandle->Set(std::make_exception_ptr(SendCanceledError()));
}

void WorkRequest::Invoke() {
  // Nobody waits, so an exception goes on to the caller of Drain.
  if (!_waitHandle) {
    if (_delegateCallback) _delegateCallback(_delegateState);
    return;
  }
  // Taken out of the member so that the destructor does not signal a cancellation for work that
  // has run.
  const std::shared_ptr<ManualResetEvent> waitHandle = std::exchange(_waitHandle, nullptr);
  std::exception_ptr failure;
  try {
    if (_delegateCallback) _delegateCallback(_delegateState);
  } catch (...) {
    failure = std::current_exception();
  }
  waitHandle->Set(std::move(failure));
}

WorkQueue::WorkQueue(std::size_t initialCapacity) { _requests.reserve(initialCapacity); }

void WorkQueue::Enqueue(WorkRequest request) {
  const std::lock_guard lock(_mutex);
  _requests.push_back(std::move(request));
}

void WorkQueue::Clear() {
  std::vector<WorkRequest> dropped;
  {
    const std::lock_guard lock(_mutex);
    dropped.swap(_requests);
    _head = 0;
  }
  // Released senders learn of it outside the lock.
}

std::size_t WorkQueue::Count() const {
  const std::lock_guard lock(_mutex);
  // Requests before _head have already been taken: ten entries with _head at 4 leave six.
  return _requests.size() - _head;
}

void WorkQueue::Drain() {
  // Held while the callbacks run, so an Enqueue from another thread waits for the pass to end.
  const std::lock_guard lock(_mutex);
  // Fixed at the start, so work queued by these requests waits for the next pass.
  const std::size_t count = _requests.size() - _head;
  for (std::size_t i = 0; i < count; ++i) {
    // Taken out before it runs: work it queues may grow the vector under it.
    WorkRequest request = std::move(_requests[_head]);
    // Advanced before the call: if the request throws, the next pass starts with the one after it.
    ++_head;
    if (_head == _requests.size()) {
      _requests.clear();
      _head = 0;
    }
    request.Invoke();
  }
  // Drop the moved-from prefix once it is the larger part.
  if (_head > 0 && _head * 2 >= _requests.size()) {
    // Three requests that queue two more leave _head at 3 of 5; the three are erased and the two
    // move to the front.
    _requests.erase(_requests.begin(), _requests.begin() + static_cast<std::ptrdiff_t>(_head));
    _head = 0;
  }
}

}  // namespace Zarn::Core::Asyncs::Internal
