#pragma once

// The builder behind every asynchronous method returning Promise<> or Promise<T>: the coroutine
// promise type of those methods. The method's promise exists before its body runs; the body runs
// inside the call up to its first wait that is not complete; each suspension registers the awaited
// awaiter as a terminate listener of the method's promise (dropping the completed ones first) and
// then hands the awaiter the method's continuation, so terminating the method's promise reaches
// what it waits on. The frame lives in one place for the method's whole life, in one block of the
// engine's runtime together with the method's promise (see internal/frame_registry.h for who keeps
// it).
//
// Only terminate listeners can be awaited: promises, their awaiters, any awaiter type that is an
// ITerminatePromiseListener with IsCompleted/OnCompleted(Continuation)/GetResult, held by
// std::shared_ptr or returned as one from GetAwaiter(), and the runtime's own waits that suspend
// in the frame (FrameAwaitable, the timeline's). Awaiting anything else does not compile.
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
#include "framework/async/promise_awaiter.h"
#include "framework/async/promise_handle.h"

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

// A wait of the runtime itself that suspends the method in its own frame, without a promise of
// its own: AwaitIn(frame) gives the awaiter, which suspends through BuilderBase::SuspendResident.
template <class X>
concept FrameAwaitable = requires(X&& x, Internal::FrameRecord& frame) {
  std::forward<X>(x).AwaitIn(frame);
};

namespace Internal {

// What every suspension of a method does, on the method's block.
class BuilderBase {
 public:
  // One suspension on a promise: purge completed listeners, register the awaited one, then hand it
  // the continuation.
  static inline void SuspendOnPromise(FrameRecord& frame, PromiseCore& awaited);
  template <class A>
  static void SuspendOnListener(FrameRecord& frame, const std::shared_ptr<A>& awaiter);
  // One suspension on an awaiter that lives in the frame: once it is registered as what the
  // method waits on, `link(frame, suspension)` hands it the way to resume this suspension.
  template <class Link>
  static void SuspendResident(FrameRecord& frame, ITerminatePromiseListener& awaiter, Link&& link);
  // The awaiter that lives in the frame goes (after it resumed the method, or with the frame).
  static void ResidentGone(FrameRecord& frame, const ITerminatePromiseListener& awaiter) noexcept {
    frame.core().AwaiterGone(&awaiter);
  }

  // Completes or fails the method's promise at its end. A handler of that completion that throws
  // must not keep the frame from finishing: its exception is kept for whoever resumed the method.
  template <class Complete>
  static void CompleteAtEnd(FrameRecord& frame, Complete&& complete) noexcept {
    try {
      complete();
    } catch (...) {
      if (FrameRegistry* registry = frame.core().registry())
        registry->KeepCompletionError(frame, std::current_exception());
    }
  }
  static void Finished(FrameRecord& frame) noexcept {
    frame.status = FrameStatus::Finished;
    if (FrameRegistry* registry = frame.core().registry()) registry->LeaveRunning(frame);
  }

 private:
  struct Ticket {
    FrameRecord* frame;
    std::uint32_t suspension;
  };
  // The awaited listener is registered by the caller; this marks the frame suspended.
  static Ticket BeginSuspend(FrameRecord& frame, FrameStatus status) noexcept {
    frame.status = status;
    ++frame.suspension;
    frame.core().Hold();  // the awaiter may resume the frame, and it may finish, inside the call
    return Ticket{&frame, frame.suspension};
  }
  // This running stretch of the frame ends here, whatever the awaiter did meanwhile (a stretch it
  // resumed ended on its own).
  static void EndSuspend(const Ticket& ticket) noexcept {
    PromiseCore& core = ticket.frame->core();
    if (FrameRegistry* registry = core.registry()) registry->LeaveRunning(*ticket.frame);
    core.ReleaseHold();
  }
  static void AbortSuspend(const Ticket& ticket) noexcept;
  // The continuation of a suspension on a promise that holds continuations already: listed.
  static void StoreResumeInList(FrameRecord& frame, PromiseCore& awaited, std::uint32_t suspension);
};

inline void BuilderBase::SuspendOnPromise(FrameRecord& frame, PromiseCore& awaited) {
  PromiseCore& core = frame.core();
  core.RemoveCompleteListeners();
  core.SetAwaited(ListenerKind::Promise, &awaited);
  // A promise only stores the continuation: nothing runs inside, so the frame needs no pin.
  frame.status = FrameStatus::SuspendedOnPromise;
  const std::uint32_t suspension = ++frame.suspension;
  // The usual case keeps the continuation in the promise itself, which cannot throw.
  if (!awaited.TryStoreResume(frame, suspension)) StoreResumeInList(frame, awaited, suspension);
  FrameRegistry* registry = core.registry();
  if (registry == nullptr) return;
  // Waiting on a promise nobody outside a frame holds: it may already be out of reach.
  if (awaited.ReferencesFromOutsideFrames() == 0) registry->Suspect(frame);
  registry->LeaveRunning(frame);
}

// The awaited promise needs no handle of its own here: the operand of the co_await holds it for
// the whole suspension (in the frame when it is a local or a temporary, outside it otherwise), and
// a promise that loses every handle while awaited can no longer resume the method anyway.
template <class U>
class PromiseAwait {
 public:
  PromiseAwait(PromiseAwaiter<U>& awaiter, FrameRecord& frame) noexcept
      : _awaiter(awaiter), _frame(frame) {}
  bool await_ready() const noexcept { return _awaiter.IsCompleted(); }
  void await_suspend(std::coroutine_handle<> /*self*/) {
    BuilderBase::SuspendOnPromise(_frame, _awaiter);
  }
  U await_resume() const { return _awaiter.GetResult(); }

 private:
  PromiseAwaiter<U>& _awaiter;
  FrameRecord& _frame;
};

template <class A>
class ListenerAwait {
 public:
  ListenerAwait(std::shared_ptr<A> awaiter, FrameRecord& frame)
      : _awaiter(std::move(awaiter)), _frame(frame) {}
  bool await_ready() const { return _awaiter->IsCompleted(); }
  void await_suspend(std::coroutine_handle<> /*self*/) {
    BuilderBase::SuspendOnListener(_frame, _awaiter);
  }
  decltype(auto) await_resume() const { return _awaiter->GetResult(); }

 private:
  std::shared_ptr<A> _awaiter;
  FrameRecord& _frame;
};

template <class A>
void BuilderBase::SuspendOnListener(FrameRecord& frame, const std::shared_ptr<A>& awaiter) {
  PromiseCore& core = frame.core();
  core.RemoveCompleteListeners();
  core.SetAwaitedShared(std::weak_ptr<ITerminatePromiseListener>(awaiter));
  const Ticket ticket = BeginSuspend(frame, FrameStatus::SuspendedOnOther);
  try {
    awaiter->OnCompleted(Continuation::ForFrame(frame, ticket.suspension));
  } catch (...) {
    AbortSuspend(ticket);
    throw;
  }
  EndSuspend(ticket);
}

template <class Link>
void BuilderBase::SuspendResident(FrameRecord& frame, ITerminatePromiseListener& awaiter,
                                  Link&& link) {
  PromiseCore& core = frame.core();
  core.RemoveCompleteListeners();
  core.SetAwaited(ListenerKind::Resident, &awaiter);
  const Ticket ticket = BeginSuspend(frame, FrameStatus::SuspendedOnOther);
  try {
    link(frame, ticket.suspension);
  } catch (...) {
    AbortSuspend(ticket);
    throw;
  }
  EndSuspend(ticket);
}

// The block of a method returning Promise<T>: the record, the promise, then the frame. A compiler
// may also place a frame that never suspends in its caller's own storage, without allocating it;
// such a frame gets a block of its own with no room for the frame (see BuilderOf).
template <class T>
struct MethodBlock {
  static_assert(alignof(PromiseAwaiter<T>) <= alignof(FrameRecord),
                "a method's result type may not be over-aligned");
  static constexpr std::size_t kFrameAlign = alignof(std::max_align_t);
  static constexpr std::size_t kFrameOffset =
      (PromiseCore::kRecordSize + sizeof(PromiseAwaiter<T>) + kFrameAlign - 1) / kFrameAlign *
      kFrameAlign;
  static_assert(kFrameOffset % 16 == 0 && kFrameOffset / 16 < 256);

  static void* Allocate(std::size_t frameSize) {
    FrameRecord& record = FrameRegistry::Current().AllocateFrame(
        frameSize, kFrameOffset,
        [](void* memory, SlabPool& pool) { PromiseCoreFactory<T>::InFrame(memory, pool); });
    return FrameOf(record);
  }
  // The record of a frame that was not allocated: a block without the frame.
  static FrameRecord& AllocateDetached() { return RecordOf(Allocate(0)); }
  // The builder of the frame at `frame` claims it: true when it was allocated here.
  static bool Claim(void* frame) noexcept {
    FrameRegistry* registry = FrameRegistry::Find();
    return registry != nullptr && registry->ClaimNewest(frame, kFrameOffset);
  }
  static FrameRecord& RecordOf(void* frameAddress) noexcept {
    return *reinterpret_cast<FrameRecord*>(static_cast<char*>(frameAddress) - kFrameOffset);
  }
  static void* FrameOf(FrameRecord& record) noexcept {
    return reinterpret_cast<char*>(&record) + kFrameOffset;
  }
  static void Deallocate(void* frameAddress) noexcept {
    FrameRecord& record = RecordOf(frameAddress);
    // A frame whose builder was never made (a parameter's copy threw) was never claimed.
    if (FrameRegistry* registry = record.core().registry()) registry->DropUnclaimed(record);
    Release(record);
  }
  static void Release(FrameRecord& record) noexcept {
    if (FrameRegistry* registry = record.core().registry()) {
      registry->FrameGone(record);
    } else {
      // The engine's runtime went first (its shutdown destroyed what was suspended).
      record.status = FrameStatus::Destroyed;
    }
    record.core().OwnFrameGone();  // the block may go with it
  }
};

// What both builders share: the builder keeps where the method's block is.
template <class Builder, class T>
class BuilderOf {
 public:
  // Finds the method's block. A frame the compiler did not allocate (one that never suspends,
  // placed in the caller) gets a detached block for its record and promise, released with the
  // builder; such a frame is gone before its caller goes on, so nothing needs it later.
  BuilderOf() {
    void* frame = OwnFrame();
    if (MethodBlock<T>::Claim(frame)) {
      _record = &MethodBlock<T>::RecordOf(frame);
    } else {
      _record = &MethodBlock<T>::AllocateDetached();
      MethodBlock<T>::Claim(MethodBlock<T>::FrameOf(*_record));
    }
  }
  BuilderOf(const BuilderOf&) = delete;
  BuilderOf& operator=(const BuilderOf&) = delete;
  static void* operator new(std::size_t size) { return MethodBlock<T>::Allocate(size); }
  static void operator delete(void* frame) noexcept { MethodBlock<T>::Deallocate(frame); }

  std::suspend_never initial_suspend() const noexcept { return {}; }
  std::suspend_never final_suspend() noexcept {
    BuilderBase::Finished(record());
    return {};
  }

  Promise<T> get_return_object() { return Promise<T>(&Core()); }
  void unhandled_exception() {
    const std::exception_ptr error = std::current_exception();
    BuilderBase::CompleteAtEnd(record(), [&] { Core().SetException(error); });
  }

  template <class U>
  PromiseAwait<U> await_transform(const Promise<U>& promise) {
    return PromiseAwait<U>(promise.GetAwaiter(), record());
  }
  template <class U>
  PromiseAwait<U> await_transform(PromiseAwaiter<U>& awaiter) {
    return PromiseAwait<U>(awaiter, record());
  }
  template <TerminateListenerAwaiter A>
  ListenerAwait<A> await_transform(std::shared_ptr<A> awaiter) {
    return ListenerAwait<A>(std::move(awaiter), record());
  }
  template <ListenerAwaitable X>
  auto await_transform(X&& awaitable) {
    return await_transform(std::forward<X>(awaitable).GetAwaiter());
  }
  template <FrameAwaitable X>
  auto await_transform(X&& awaitable) {
    return std::forward<X>(awaitable).AwaitIn(record());
  }

  // The method's promise, the same object for the method's whole life.
  Promise<T> Task() { return Promise<T>(&Core()); }
  void SetException(std::exception_ptr exception) { Core().SetException(std::move(exception)); }

 protected:
  ~BuilderOf() {
    // A detached block is not the one in front of the frame.
    if (MethodBlock<T>::FrameOf(*_record) != OwnFrame()) MethodBlock<T>::Release(*_record);
  }

  FrameRecord& record() noexcept { return *_record; }
  PromiseAwaiter<T>& Core() noexcept { return static_cast<PromiseAwaiter<T>&>(record().core()); }

 private:
  void* OwnFrame() noexcept {
    return std::coroutine_handle<Builder>::from_promise(static_cast<Builder&>(*this)).address();
  }

  FrameRecord* _record = nullptr;
};

}  // namespace Internal

template <class T = void>
class PromiseMethodBuilder : public Internal::BuilderOf<PromiseMethodBuilder<T>, T> {
 public:
  void return_value(T result) {
    Internal::BuilderBase::CompleteAtEnd(this->record(),
                                         [&] { this->Core().SetMethodResult(std::move(result)); });
  }
  // Ignored by a promise that was terminated.
  void SetResult(T result) { this->Core().SetResult(std::move(result)); }
};

template <>
class PromiseMethodBuilder<void> : public Internal::BuilderOf<PromiseMethodBuilder<void>, void> {
 public:
  void return_void() {
    Internal::BuilderBase::CompleteAtEnd(record(), [&] { Core().SetMethodResult(); });
  }
  void SetResult() { Core().SetResult(); }
};

}  // namespace Zarn::Core::Asyncs
