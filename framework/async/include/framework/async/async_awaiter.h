#pragma once

// AsyncAwaiter<T> and AsyncAwaiter<>: the awaiter base for waits that code completes with
// Complete. Unlike a promise, completing one never runs the waiting method inside the call: the
// continuation is posted to the main thread's context and runs on a later pass of the main loop.
//
// Held by std::shared_ptr: an asynchronous method returning a promise awaits the pointer itself
// (`co_await awaiter;`), and GetAwaiter() hands out the same object.
//
// Lifetime: a method suspended here is kept alive by the continuation this awaiter stores. An
// awaiter that learns it will never complete (its work was killed or destroyed) must drop that
// continuation with ForgetContinuation(), or the method's frame lives until shutdown.

#include <memory>
#include <stdexcept>
#include <utility>

#include "framework/async/async_interfaces.h"
#include "framework/async/continuation.h"
#include "framework/async/void_task_result.h"

namespace Zarn::Core::Asyncs {

class AsyncAwaiterCompletedError : public std::logic_error {
 public:
  AsyncAwaiterCompletedError() : std::logic_error("AsyncAwaiter already completed.") {}
};

namespace Internal {
// Posts the continuation to the main thread's context.
void PostContinuation(Continuation continuation);
template <class Awaiter>
class AwaiterHook;
}  // namespace Internal

template <class T = void>
class AsyncAwaiter : public IAsyncAwaiter<T>,
                     public ITerminatePromiseListener,
                     public std::enable_shared_from_this<AsyncAwaiter<T>> {
 public:
  AsyncAwaiter() = default;
  AsyncAwaiter(const AsyncAwaiter&) = delete;
  AsyncAwaiter& operator=(const AsyncAwaiter&) = delete;
  ~AsyncAwaiter() override = default;

  bool IsCompleted() const override { return _completed; }
  // The default value of T before completion; never throws.
  T GetResult() override { return _result; }
  // One waiting method per awaiter: a later call replaces the stored continuation. Registered after
  // completion, it is posted at once instead of being kept where nothing would ever run it.
  void OnCompleted(Continuation continuation) override {
    if (_completed) {
      Internal::PostContinuation(std::move(continuation));
      return;
    }
    _continuation = std::move(continuation);
  }
  void OnTerminatePromise() override {}

  std::shared_ptr<AsyncAwaiter> GetAwaiter() { return this->shared_from_this(); }

  // Throws AsyncAwaiterCompletedError the second time; the first result and posted continuation
  // stand.
  void Complete(T result) {
    if (_completed) throw AsyncAwaiterCompletedError();
    _result = std::move(result);
    _completed = true;
    if (_continuation) Internal::PostContinuation(std::exchange(_continuation, {}));
  }

 protected:
  // The waiting method will never be resumed through this awaiter.
  void ForgetContinuation() { _continuation = {}; }

 private:
  template <class Awaiter>
  friend class Internal::AwaiterHook;

  bool _completed = false;
  T _result{};
  Continuation _continuation;
};

// The awaiter without a result: completes with VoidTaskResult::Empty, then tells the derived kind
// through Completed() so it can unhook from what completed it.
template <>
class AsyncAwaiter<void> : public AsyncAwaiter<VoidTaskResult> {
 public:
  void Complete() {
    AsyncAwaiter<VoidTaskResult>::Complete(VoidTaskResult::Empty);
    Completed();
  }

 protected:
  virtual void Completed() {}
};

namespace Internal {

// What an event or callback chain holds of an awaiter hooked to it. Every subscription of one
// awaiter shares the hook; when the last of them goes (the source was destroyed or dropped its
// callbacks) before the awaiter completed, the waiting method can never resume, so the awaiter lets
// go of its continuation.
template <class Awaiter>
class AwaiterHook {
 public:
  explicit AwaiterHook(std::shared_ptr<Awaiter> awaiter) : _awaiter(std::move(awaiter)) {}
  AwaiterHook(const AwaiterHook&) = delete;
  AwaiterHook& operator=(const AwaiterHook&) = delete;
  ~AwaiterHook() {
    if (!_awaiter->IsCompleted()) _awaiter->ForgetContinuation();
  }
  Awaiter& awaiter() const { return *_awaiter; }

 private:
  std::shared_ptr<Awaiter> _awaiter;
};

}  // namespace Internal

}  // namespace Zarn::Core::Asyncs
