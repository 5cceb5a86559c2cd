#pragma once

// The untyped heart of every promise awaiter: completion state, continuations, terminate
// listeners, tokens, and the bookkeeping the frame registry needs (which handles to this promise
// live inside frames, how many frames wait on it).

#include <cstddef>
#include <exception>
#include <memory>
#include <vector>

#include "engine/core/event/event.h"
#include "framework/async/async_interfaces.h"
#include "framework/async/continuation.h"

namespace Zarn::Core::Asyncs {
class PromiseCancellationToken;
}

namespace Zarn::Core::Asyncs::Internal {

class PromiseCore;
struct FrameRecord;

// A counted reference to a promise core that knows whether it lives inside a method's frame.
// Every promise handle holds one; the registry follows those inside frames as edges of the frame
// graph and counts the others as references from outside.
class CoreRef {
 public:
  CoreRef() noexcept;
  explicit CoreRef(std::shared_ptr<PromiseCore> core) noexcept;
  CoreRef(const CoreRef& other) noexcept;
  CoreRef(CoreRef&& other) noexcept;
  CoreRef& operator=(const CoreRef& other);
  CoreRef& operator=(CoreRef&& other);
  ~CoreRef();

  PromiseCore* get() const noexcept { return _core.get(); }
  const std::shared_ptr<PromiseCore>& shared() const noexcept { return _core; }
  FrameRecord* HomeFrame() const noexcept { return _home; }
  const CoreRef* NextResident() const noexcept { return _next; }

 private:
  void Attach(std::shared_ptr<PromiseCore> core) noexcept;
  void Release();

  std::shared_ptr<PromiseCore> _core;
  FrameRecord* _home;  // the frame whose memory holds this reference, fixed at construction
  CoreRef* _prev = nullptr;
  CoreRef* _next = nullptr;
};

class PromiseCore : public ITerminatePromiseListener,
                    public std::enable_shared_from_this<PromiseCore> {
 public:
  PromiseCore(const PromiseCore&) = delete;
  PromiseCore& operator=(const PromiseCore&) = delete;
  ~PromiseCore() override;

  bool IsCompleted() const override { return _isCompleted; }
  bool IsTerminated() const { return _isTerminated; }
  bool HasException() const { return static_cast<bool>(_exception); }

  // Untyped: appends; typed: replaces the stored continuation.
  void OnCompleted(Continuation continuation);
  // The cascade: marks this promise terminated and passes termination on to what its flow awaits.
  void OnTerminatePromise() override;

  void AddTerminateListener(std::weak_ptr<ITerminatePromiseListener> listener);
  void RemoveCompleteListeners();
  std::size_t TerminateListenerCount() const { return _terminateListeners.size(); }

  engine::Event<>& terminate() { return _terminate; }

  // The promise operations (Promise<T> forwards here).
  void SetException(std::exception_ptr exception);
  void Terminate();
  void WithToken(const std::shared_ptr<PromiseCancellationToken>& token);
  void CompleteWithException(std::exception_ptr exception);
  void RethrowIfFailed() const;

  // Registry bookkeeping.
  std::size_t ReferencesFromOutsideFrames(std::size_t temporaries) const noexcept;
  const CoreRef* FirstResident() const noexcept { return _residents; }
  std::size_t WaitingFrames() const noexcept { return _waitingFrames; }
  void StopWaiting(FrameRecord& frame) noexcept;

 protected:
  explicit PromiseCore(bool singleContinuation) noexcept
      : _singleContinuation(singleContinuation) {}

  // Release of the tokens, then the completion steps; the typed form stores its result first.
  bool BeginSetResult();
  void CompleteSteps();
  virtual void RaiseFinish() {}
  virtual void ResetResult() {}

 private:
  friend class CoreRef;

  void Release();
  void TerminateInternal();
  void RunContinuations();
  void DropContinuation(const Continuation& continuation) noexcept;

  bool _isCompleted = false;
  bool _isTerminated = false;
  bool _singleContinuation;
  std::exception_ptr _exception;
  engine::Event<> _terminate;
  std::vector<Continuation> _continuations;
  std::vector<std::weak_ptr<ITerminatePromiseListener>> _terminateListeners;
  std::vector<std::weak_ptr<PromiseCancellationToken>> _tokens;

  CoreRef* _residents = nullptr;
  std::size_t _residentCount = 0;
  std::size_t _waitingFrames = 0;
};

}  // namespace Zarn::Core::Asyncs::Internal
