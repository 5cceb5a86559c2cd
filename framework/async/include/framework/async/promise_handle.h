#pragma once

// The promise handles, Promise and Promise<T> (see promise.h, which brings in the builder that
// every asynchronous method returning a promise needs as well; include that one).

#include <exception>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/core/event/delegate.h"
#include "engine/core/event/event.h"
#include "framework/async/internal/promise_core.h"
#include "framework/async/promise_awaiter.h"
#include "framework/async/promise_cancellation_token.h"

namespace Zarn::Core::Asyncs {

template <class T>
class PromiseMethodBuilder;

// Using an empty promise handle, as dereferencing a missing object would be.
class NullPromiseError : public std::logic_error {
 public:
  NullPromiseError() : std::logic_error("The promise is empty") {}
};

namespace Internal {

// What the typed and untyped promise handles share.
template <class T>
class PromiseHandle {
 public:
  PromiseAwaiter<T>& GetAwaiter() const {
    if (!_ref.get()) throw NullPromiseError();
    return static_cast<PromiseAwaiter<T>&>(*_ref.get());
  }

  void SetException(std::exception_ptr exception) const {
    GetAwaiter().SetException(std::move(exception));
  }
  // Terminates the promise and everything its flow waits on, then completes it as a success.
  void Terminate() const { GetAwaiter().Terminate(); }
  void AddTerminateListener(std::weak_ptr<ITerminatePromiseListener> listener) const {
    GetAwaiter().AddTerminateListener(std::move(listener));
  }
  void RemoveCompleteListeners() const { GetAwaiter().RemoveCompleteListeners(); }
  // Raised each time the promise is terminated (by Terminate or by a cascade).
  engine::Event<>& terminate() const { return GetAwaiter().terminate(); }

  bool IsCompleted() const { return GetAwaiter().IsCompleted(); }
  bool IsTerminated() const { return GetAwaiter().IsTerminated(); }

  explicit operator bool() const noexcept { return _ref.get() != nullptr; }
  friend bool operator==(const PromiseHandle& a, const PromiseHandle& b) noexcept {
    return a._ref.get() == b._ref.get();
  }

  const CoreRef& Ref() const noexcept { return _ref; }

 protected:
  PromiseHandle() = default;
  explicit PromiseHandle(PromiseAwaiter<T>* awaiter) noexcept : _ref(awaiter) {}

  CoreRef _ref;
};

}  // namespace Internal

template <class T = void>
class Promise : public Internal::PromiseHandle<T> {
 public:
  using promise_type = PromiseMethodBuilder<T>;

  Promise() = default;  // no promise
  // A handle of the promise that `awaiter` holds.
  explicit Promise(PromiseAwaiter<T>* awaiter) noexcept : Internal::PromiseHandle<T>(awaiter) {}
  // A new pending promise.
  static Promise Create() { return Promise(Internal::PromiseCoreFactory<T>::Standalone()); }

  // Completes the promise with the result; ignored once it was terminated.
  void SetResult(T result) const { this->GetAwaiter().SetResult(std::move(result)); }

  // Takes the token: cancelling it terminates this promise. A missing token is ignored.
  Promise WithToken(const PromiseCancellationTokenPtr& token) const {
    this->GetAwaiter().WithToken(token);
    return *this;
  }

  void Forget() const {}
};

template <>
class Promise<void> : public Internal::PromiseHandle<void> {
 public:
  using promise_type = PromiseMethodBuilder<void>;

  Promise() = default;  // no promise
  explicit Promise(PromiseAwaiter<void>* awaiter) noexcept
      : Internal::PromiseHandle<void>(awaiter) {}
  static Promise Create() { return Promise(Internal::PromiseCoreFactory<void>::Standalone()); }

  void SetResult() const { GetAwaiter().SetResult(); }

  Promise WithToken(const PromiseCancellationTokenPtr& token) const {
    GetAwaiter().WithToken(token);
    return *this;
  }
  // Subscribes the callback to `terminate`.
  Promise WithTerminate(engine::Delegate<void()> terminateEvent) const {
    GetAwaiter().terminate() += std::move(terminateEvent);
    return *this;
  }

  // Raised with the promise every time it completes.
  engine::Event<Promise<void>>& finish() const { return GetAwaiter().finish(); }
  void ReportFinish() const { GetAwaiter().ReportFinish(); }

  // A promise that completes on a later pass of the main loop's posted work; never complete when
  // it returns.
  static Promise Yield();
};

}  // namespace Zarn::Core::Asyncs
