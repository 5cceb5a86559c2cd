#include "framework/async/internal/promise_core.h"

#include <cassert>
#include <iterator>
#include <utility>

#include "engine/core/event/delegate.h"
#include "engine/log/log.h"
#include "engine/runtime/main_thread_context.h"
#include "framework/async/internal/frame_registry.h"
#include "framework/async/promise_cancellation_token.h"
#include "framework/async/promise_synchronization_context.h"

namespace Zarn::Core::Asyncs::Internal {
namespace {

// Identity of the cancel handler a promise subscribes to each token it takes, so Release finds it.
struct CancelHandlerKey {
  const PromiseCore* promise;
  bool operator==(const CancelHandlerKey&) const = default;
};

engine::Delegate<void()> CancelHandlerFor(const PromiseCore* promise) {
  return engine::Delegate<void()>::FromKey(CancelHandlerKey{promise}, [] {});
}

// The reference counts and the frame registry take no lock by design: every handle is made, copied
// and dropped on the main thread. A mistake asserts in debug builds and is logged otherwise.
void CheckMainThread() {
  if (engine::MainThreadContext::Current().IsMainThread()) return;
  engine::Log::Error("A promise handle was created, copied or dropped off the main thread");
  assert(false && "promise handle used off the main thread");
}

}  // namespace

// --- CoreRef -------------------------------------------------------------------------------------

CoreRef::CoreRef() noexcept : _home(FrameRegistry::Instance().FrameContaining(this)) {}

CoreRef::CoreRef(std::shared_ptr<PromiseCore> core) noexcept : CoreRef() {
  Attach(std::move(core));
}

CoreRef::CoreRef(const CoreRef& other) noexcept : CoreRef() { Attach(other._core); }

CoreRef::CoreRef(CoreRef&& other) noexcept : CoreRef() {
  // Unlink the source without treating the move as a release: the reference lives on here.
  if (other._core && other._home) {
    PromiseCore& core = *other._core;
    if (other._prev)
      other._prev->_next = other._next;
    else
      core._residents = other._next;
    if (other._next) other._next->_prev = other._prev;
    other._prev = other._next = nullptr;
    --core._residentCount;
  }
  Attach(std::move(other._core));
}

CoreRef& CoreRef::operator=(const CoreRef& other) {
  if (this != &other && _core != other._core) {
    std::shared_ptr<PromiseCore> incoming = other._core;
    Release();
    Attach(std::move(incoming));
  }
  return *this;
}

CoreRef& CoreRef::operator=(CoreRef&& other) {
  if (this != &other) {
    CoreRef incoming(std::move(other));
    Release();
    Attach(incoming._core);
  }
  return *this;
}

CoreRef::~CoreRef() { Release(); }

void CoreRef::Attach(std::shared_ptr<PromiseCore> core) noexcept {
  _core = std::move(core);
  if (_core) CheckMainThread();
  if (_core && _home) {
    _prev = nullptr;
    _next = _core->_residents;
    if (_next) _next->_prev = this;
    _core->_residents = this;
    ++_core->_residentCount;
  }
}

void CoreRef::Release() {
  if (!_core) return;
  CheckMainThread();
  std::shared_ptr<PromiseCore> core = std::move(_core);
  if (_home) {
    if (_prev)
      _prev->_next = _next;
    else
      core->_residents = _next;
    if (_next) _next->_prev = _prev;
    _prev = _next = nullptr;
    --core->_residentCount;
  }
  // Losing a reference can strand the frames waiting on this promise. They are only checked at
  // the next safe point: this reference may be a member of something only those frames own.
  if (core->_waitingFrames > 0) FrameRegistry::Instance().Suspect(core);
}

// --- PromiseCore ---------------------------------------------------------------------------------

PromiseCore::~PromiseCore() {
  for (const Continuation& continuation : _continuations) DropContinuation(continuation);
}

std::size_t PromiseCore::ReferencesFromOutsideFrames(std::size_t temporaries) const noexcept {
  const auto total = static_cast<std::size_t>(weak_from_this().use_count());
  const std::size_t known = _residentCount + temporaries;
  return total > known ? total - known : 0;
}

void PromiseCore::StopWaiting(FrameRecord& frame) noexcept {
  if (frame.waitingOn == this) {
    frame.waitingOn = nullptr;
    --_waitingFrames;
  }
}

void PromiseCore::OnCompleted(Continuation continuation) {
  if (!continuation) return;
  if (FrameRecord* frame = continuation.Frame();
      frame != nullptr && frame->status == FrameStatus::SuspendedOnPromise &&
      frame->suspension == continuation.Suspension() && frame->waitingOn == nullptr) {
    frame->waitingOn = this;
    ++_waitingFrames;
  }
  if (_singleContinuation && !_continuations.empty()) {
    const Continuation replaced = std::move(_continuations.front());
    _continuations.clear();
    DropContinuation(replaced);
  }
  _continuations.push_back(std::move(continuation));
}

void PromiseCore::DropContinuation(const Continuation& continuation) noexcept {
  FrameRecord* frame = continuation.Frame();
  if (frame == nullptr || frame->waitingOn != this ||
      frame->suspension != continuation.Suspension())
    return;
  StopWaiting(*frame);
  // Nothing else can resume that suspension: let the registry decide whether the frame is gone.
  if (auto record =
          FrameRegistry::Instance().RecordOf(reinterpret_cast<const void*>(frame->begin))) {
    FrameRegistry::Instance().Suspect(record);
  }
}

void PromiseCore::AddTerminateListener(std::weak_ptr<ITerminatePromiseListener> listener) {
  _terminateListeners.push_back(std::move(listener));
}

void PromiseCore::RemoveCompleteListeners() {
  for (std::size_t index = _terminateListeners.size(); index-- > 0;) {
    const auto listener = _terminateListeners[index].lock();
    if (!listener || listener->IsCompleted()) {
      _terminateListeners.erase(_terminateListeners.begin() + static_cast<std::ptrdiff_t>(index));
    }
  }
}

void PromiseCore::OnTerminatePromise() {
  OperationScope scope;
  const CoreRef self(shared_from_this());
  TerminateInternal();
}

void PromiseCore::TerminateInternal() {
  _isTerminated = true;
  _terminate.Invoke();
  const std::vector<std::weak_ptr<ITerminatePromiseListener>> listeners = _terminateListeners;
  for (const auto& weak : listeners) {
    if (const auto listener = weak.lock()) listener->OnTerminatePromise();
  }
}

bool PromiseCore::BeginSetResult() {
  if (_isTerminated) return false;
  Release();
  return true;
}

void PromiseCore::SetException(std::exception_ptr exception) {
  OperationScope scope;
  const CoreRef self(shared_from_this());
  Release();
  CompleteWithException(std::move(exception));
}

void PromiseCore::Terminate() {
  OperationScope scope;
  const CoreRef self(shared_from_this());
  Release();
  TerminateInternal();
  ResetResult();
  CompleteSteps();
}

void PromiseCore::CompleteWithException(std::exception_ptr exception) {
  _exception = std::move(exception);
  CompleteSteps();
}

void PromiseCore::RethrowIfFailed() const {
  if (_exception) std::rethrow_exception(_exception);
}

void PromiseCore::CompleteSteps() {
  _isCompleted = true;
  PromiseSynchronizationContext::Current().Send([this] {
    RaiseFinish();
    RunContinuations();
  });
}

void PromiseCore::RunContinuations() {
  std::vector<Continuation> running;
  running.swap(_continuations);
  try {
    for (const Continuation& continuation : running) continuation();
  } catch (...) {
    // A throwing continuation leaves the stored chain as it was (plus what was added since).
    running.insert(running.end(), std::make_move_iterator(_continuations.begin()),
                   std::make_move_iterator(_continuations.end()));
    _continuations = std::move(running);
    throw;
  }
  // The stored continuation is cleared after running, including any registered meanwhile.
  const std::vector<Continuation> late = std::exchange(_continuations, {});
  for (const Continuation& continuation : late) DropContinuation(continuation);
}

void PromiseCore::WithToken(const std::shared_ptr<PromiseCancellationToken>& token) {
  if (!token) return;
  _tokens.push_back(token);
  token->cancel += engine::Delegate<void()>::FromKey(
      CancelHandlerKey{this},
      [promise = CoreRef(shared_from_this())] { promise.get()->Terminate(); });
}

void PromiseCore::Release() {
  const std::vector<std::weak_ptr<PromiseCancellationToken>> tokens = std::exchange(_tokens, {});
  if (tokens.empty()) return;
  const engine::Delegate<void()> handler = CancelHandlerFor(this);
  for (const auto& weak : tokens) {
    if (const auto token = weak.lock()) token->cancel -= handler;
  }
}

}  // namespace Zarn::Core::Asyncs::Internal
