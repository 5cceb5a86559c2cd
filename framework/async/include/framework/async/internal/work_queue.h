#pragma once

// The locked work queue behind the queued synchronization contexts, with the request type and the
// manual-reset event that a blocking Send waits on. Thread-safe.

#include <any>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "framework/async/synchronization_context.h"

namespace Zarn::Core::Asyncs::Internal {

// The work of a blocking Send was dropped from its queue (Clear, or the queue went away) before
// it ran.
class SendCanceledError : public std::runtime_error {
 public:
  SendCanceledError() : std::runtime_error("The sent work was removed before it ran.") {}
};

// Signalled once and then stays signalled; carries the failure of the work it stands for, so the
// waiting thread can rethrow it.
class ManualResetEvent {
 public:
  void Set(std::exception_ptr failure = nullptr);
  // Blocks until Set, with no time-out; then rethrows the failure given to Set, if any.
  void Wait();
  bool IsSet() const;

 private:
  mutable std::mutex _mutex;
  std::condition_variable _signalled;
  bool _set = false;
  std::exception_ptr _failure;
};

class WorkRequest {
 public:
  WorkRequest(SendOrPostCallback callback, std::any state,
              std::shared_ptr<ManualResetEvent> waitHandle);
  WorkRequest(WorkRequest&&) noexcept = default;
  WorkRequest& operator=(WorkRequest&&) noexcept = default;
  WorkRequest(const WorkRequest&) = delete;
  WorkRequest& operator=(const WorkRequest&) = delete;
  // A blocking sender whose work never ran is released with SendCanceledError.
  ~WorkRequest();

  // Runs the callback with the state. Without a wait handle a failure is thrown to the caller;
  // with one, the handle is signalled whatever happens and the failure goes to the waiting sender
  // instead, so a throwing callback can neither leave the sender blocked nor fail twice.
  void Invoke();

 private:
  SendOrPostCallback _delegateCallback;
  std::any _delegateState;
  std::shared_ptr<ManualResetEvent> _waitHandle;
};

// A first-in first-out queue of requests guarded by a re-entrant lock, so work run by Drain can
// queue more work on the same thread without blocking.
class WorkQueue {
 public:
  explicit WorkQueue(std::size_t initialCapacity = 0);

  void Enqueue(WorkRequest request);
  void Clear();
  std::size_t Count() const;
  // Under the lock, runs the requests queued when it starts; later ones wait for the next Drain.
  // A failure leaves after the lock is released: that request is gone, the ones behind it stay.
  void Drain();

 private:
  mutable std::recursive_mutex _mutex;
  std::vector<WorkRequest> _requests;
  std::size_t _head = 0;  // _requests[0, _head) have been taken
};

}  // namespace Zarn::Core::Asyncs::Internal
