#pragma once

// The builder behind every asynchronous method returning Promise<> or Promise<T>: the coroutine
// promise type of those methods. The method's promise exists before its body runs; the body runs
// inside the call up to its first wait that is not complete; each suspension registers the awaited
// awaiter as a terminate listener of the method's promise (dropping the completed ones first) and
// then hands the awaiter the method's continuation, so terminating the method's promise reaches
// what it waits on. The frame lives in one place for the method's whole life (see
// internal/frame_registry.h for who keeps it).
//
// Only terminate listeners can be awaited: promises, their awaiters, and any awaiter type that is
// an ITerminatePromiseListener with IsCompleted/OnCompleted(Continuation)/GetResult, held by
// std::shared_ptr or returned as one from GetAwaiter(). Awaiting anything else does not compile.
//
// GCC 12: keep each co_await a whole statement, take parameters by value, and write no capturing
// coroutine lambdas.

#include <concepts>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

#include "framework/async/async_interfaces.h"
#include "framework/async/continuation.h"
#include "framework/async/internal/frame_registry.h"
#include "framework/async/internal/promise_core.h"
#include "framework/async/promise.h"

namespace Zarn::Core::Asyncs {

template <class A>
concept TerminateListenerAwaiter = std::derived_from<A, ITerminatePromiseListener> &&
    requires(A& awaiter, Continuation continuation) {
  { awaiter.IsCompleted() } -> std::convertible_to<bool>;
  awaiter.OnCompleted(std::move(continuation));
  awaiter.GetResult();
};

namespace Internal {
template <class P>
struct IsSharedListenerAwaiter : std::false_type {};
template <TerminateListenerAwaiter A>
struct IsSharedListenerAwaiter<std::shared_ptr<A>> : std::true_type {};
}  // namespace Internal

// An object whose GetAwaiter() returns a shared terminate-listener awaiter (states, tweens, ...).
template <class X>
concept ListenerAwaitable = requires(X&& x) {
  requires Internal::IsSharedListenerAwaiter<
      std::remove_cvref_t<decltype(std::forward<X>(x).GetAwaiter())>>::value;
};

namespace Internal {

class BuilderBase;

template <class U>
class PromiseAwait {
 public:
  PromiseAwait(Promise<U> promise, BuilderBase& builder)
      : _promise(std::move(promise)), _builder(builder) {}
  bool await_ready() const { return _promise.GetAwaiter().IsCompleted(); }
  void await_suspend(std::coroutine_handle<> /*self*/);
  U await_resume() const { return _promise.GetAwaiter().GetResult(); }

 private:
  Promise<U> _promise;  // keeps the awaited promise for the suspension; lives in the frame
  BuilderBase& _builder;
};

template <class A>
class ListenerAwait {
 public:
  ListenerAwait(std::shared_ptr<A> awaiter, BuilderBase& builder)
      : _awaiter(std::move(awaiter)), _builder(builder) {}
  bool await_ready() const { return _awaiter->IsCompleted(); }
  void await_suspend(std::coroutine_handle<> /*self*/);
  decltype(auto) await_resume() const { return _awaiter->GetResult(); }

 private:
  std::shared_ptr<A> _awaiter;
  BuilderBase& _builder;
};

class BuilderBase {
 public:
  static void* operator new(std::size_t size) {
    return FrameRegistry::Instance().AllocateFrame(size);
  }
  static void operator delete(void* frame) noexcept {
    FrameRegistry::Instance().DeallocateFrame(frame);
  }

  BuilderBase(const BuilderBase&) = delete;
  BuilderBase& operator=(const BuilderBase&) = delete;

  std::suspend_never initial_suspend() const noexcept { return {}; }
  std::suspend_never final_suspend() noexcept {
    _record->status = FrameStatus::Finished;
    return {};
  }

  template <class U>
  PromiseAwait<U> await_transform(Promise<U> promise) {
    return PromiseAwait<U>(std::move(promise), *this);
  }
  template <class U>
  PromiseAwait<U> await_transform(PromiseAwaiter<U>& awaiter) {
    return PromiseAwait<U>(
        Promise<U>(std::static_pointer_cast<PromiseAwaiter<U>>(awaiter.shared_from_this())), *this);
  }
  template <TerminateListenerAwaiter A>
  ListenerAwait<A> await_transform(std::shared_ptr<A> awaiter) {
    return ListenerAwait<A>(std::move(awaiter), *this);
  }
  template <ListenerAwaitable X>
  auto await_transform(X&& awaitable) {
    return await_transform(std::forward<X>(awaitable).GetAwaiter());
  }

  // Completes or fails the method's promise at its end. A handler of that completion that throws
  // must not keep the frame from finishing: its exception is kept for whoever resumed the method.
  template <class Complete>
  void CompleteAtEnd(Complete&& complete) noexcept {
    try {
      complete();
    } catch (...) {
      KeepCompletionError(std::current_exception());
    }
  }

  // One suspension on a promise: purge completed listeners, register the awaited one, then hand it
  // the continuation.
  void SuspendOnPromise(PromiseCore& awaited);
  template <class A>
  void SuspendOnListener(const std::shared_ptr<A>& awaiter);

 protected:
  BuilderBase(PromiseCore& task, void* frameAddress);
  ~BuilderBase() = default;

 private:
  struct Ticket {
    std::shared_ptr<FrameRecord> record;
    std::uint64_t suspension;
  };
  Ticket BeginSuspend(std::weak_ptr<ITerminatePromiseListener> listener, FrameStatus status);
  static void EndSuspend(const Ticket& ticket) noexcept;
  static void AbortSuspend(const Ticket& ticket) noexcept;
  void KeepCompletionError(std::exception_ptr error) noexcept;

  PromiseCore& _task;
  std::shared_ptr<FrameRecord> _record;
};

template <class A>
void BuilderBase::SuspendOnListener(const std::shared_ptr<A>& awaiter) {
  if constexpr (std::derived_from<A, PromiseCore>) {
    SuspendOnPromise(*awaiter);
  } else {
    const Ticket ticket = BeginSuspend(std::weak_ptr<ITerminatePromiseListener>(awaiter),
                                       FrameStatus::SuspendedOnOther);
    try {
      awaiter->OnCompleted(Continuation::ForFrame(ticket.record, ticket.suspension));
    } catch (...) {
      AbortSuspend(ticket);
      throw;
    }
    EndSuspend(ticket);
  }
}

template <class U>
void PromiseAwait<U>::await_suspend(std::coroutine_handle<> /*self*/) {
  _builder.SuspendOnPromise(_promise.GetAwaiter());
}

template <class A>
void ListenerAwait<A>::await_suspend(std::coroutine_handle<> /*self*/) {
  _builder.SuspendOnListener(_awaiter);
}

// The method's promise, made before the builder so the builder can refer to it.
template <class T>
struct TaskHolder {
  Promise<T> task = Promise<T>::Create();
};

}  // namespace Internal

template <class T = void>
class PromiseMethodBuilder : private Internal::TaskHolder<T>, public Internal::BuilderBase {
 public:
  PromiseMethodBuilder()
      : BuilderBase(this->task.GetAwaiter(),
                    std::coroutine_handle<PromiseMethodBuilder>::from_promise(*this).address()) {}

  Promise<T> get_return_object() const { return this->task; }
  void return_value(T result) {
    CompleteAtEnd([&] { SetResult(std::move(result)); });
  }
  void unhandled_exception() {
    const std::exception_ptr error = std::current_exception();
    CompleteAtEnd([&] { SetException(error); });
  }

  // The method's promise, the same object for the method's whole life.
  const Promise<T>& Task() const noexcept { return this->task; }
  // Ignored by a promise that was terminated.
  void SetResult(T result) { this->task.SetResult(std::move(result)); }
  void SetException(std::exception_ptr exception) { this->task.SetException(std::move(exception)); }
};

template <>
class PromiseMethodBuilder<void> : private Internal::TaskHolder<void>,
                                   public Internal::BuilderBase {
 public:
  PromiseMethodBuilder()
      : BuilderBase(this->task.GetAwaiter(),
                    std::coroutine_handle<PromiseMethodBuilder>::from_promise(*this).address()) {}

  Promise<> get_return_object() const { return task; }
  void return_void() {
    CompleteAtEnd([&] { SetResult(); });
  }
  void unhandled_exception() {
    const std::exception_ptr error = std::current_exception();
    CompleteAtEnd([&] { SetException(error); });
  }

  const Promise<>& Task() const noexcept { return task; }
  void SetResult() { task.SetResult(); }
  void SetException(std::exception_ptr exception) { task.SetException(std::move(exception)); }
};

}  // namespace Zarn::Core::Asyncs
