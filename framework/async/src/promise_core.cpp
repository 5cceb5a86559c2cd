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

CoreRef::CoreRef() noexcept : home_(nullptr) {
  if (const FrameRegistry* registry = FrameRegistry::Find())
    home_ = registry->FrameContaining(this);
}

CoreRef::CoreRef(std::shared_ptr<PromiseCore> core) noexcept : CoreRef() {
  Attach(std::move(core));
}

CoreRef::CoreRef(const CoreRef& other) noexcept : CoreRef() { Attach(other.core_); }

CoreRef::CoreRef(CoreRef&& other) noexcept : CoreRef() {
  // Unlink the source without treating the move as a release: the reference lives on here.
  if (other.core_ && other.home_) {
    PromiseCore& core = *other.core_;
    if (other.prev_)
      other.prev_->next_ = other.next_;
    else
      core.residents_ = other.next_;
    if (other.next_) other.next_->prev_ = other.prev_;
    other.prev_ = other.next_ = nullptr;
    --core.residentCount_;
  }
  Attach(std::move(other.core_));
}

CoreRef& CoreRef::operator=(const CoreRef& other) {
  if (this != &other && core_ != other.core_) {
    std::shared_ptr<PromiseCore> incoming = other.core_;
    Release();
    Attach(std::move(incoming));
  }
  return *this;
}

CoreRef& CoreRef::operator=(CoreRef&& other) {
  if (this != &other) {
    CoreRef incoming(std::move(other));
    Release();
    Attach(incoming.core_);
  }
  return *this;
}

CoreRef::~CoreRef() { Release(); }

void CoreRef::Attach(std::shared_ptr<PromiseCore> core) noexcept {
  core_ = std::move(core);
  if (core_) CheckMainThread();
  if (core_ && home_) {
    prev_ = nullptr;
    next_ = core_->residents_;
    if (next_) next_->prev_ = this;
    core_->residents_ = this;
    ++core_->residentCount_;
  }
}

void CoreRef::Release() {
  if (!core_) return;
  CheckMainThread();
  std::shared_ptr<PromiseCore> core = std::move(core_);
  if (home_) {
    if (prev_)
      prev_->next_ = next_;
    else
      core->residents_ = next_;
    if (next_) next_->prev_ = prev_;
    prev_ = next_ = nullptr;
    --core->residentCount_;
  }
  // Losing a reference can strand the frames waiting on this promise. They are only checked at
  // the next safe point: this reference may be a member of something only those frames own.
  if (core->waitingFrames_ > 0) {
    if (FrameRegistry* registry = FrameRegistry::Find()) registry->Suspect(core);
  }
}

// --- PromiseCore ---------------------------------------------------------------------------------

PromiseCore::~PromiseCore() {
  for (const Continuation& continuation : continuations_) DropContinuation(continuation);
}

std::size_t PromiseCore::ReferencesFromOutsideFrames(std::size_t temporaries) const noexcept {
  const auto total = static_cast<std::size_t>(weak_from_this().use_count());
  const std::size_t known = residentCount_ + temporaries;
  return total > known ? total - known : 0;
}

void PromiseCore::StopWaiting(FrameRecord& frame) noexcept {
  if (frame.waitingOn == this) {
    frame.waitingOn = nullptr;
    --waitingFrames_;
  }
}

void PromiseCore::OnCompleted(Continuation continuation) {
  if (!continuation) return;
  if (FrameRecord* frame = continuation.Frame();
      frame != nullptr && frame->status == FrameStatus::SuspendedOnPromise &&
      frame->suspension == continuation.Suspension() && frame->waitingOn == nullptr) {
    frame->waitingOn = this;
    ++waitingFrames_;
  }
  if (singleContinuation_ && !continuations_.empty()) {
    const Continuation replaced = std::move(continuations_.front());
    continuations_.clear();
    DropContinuation(replaced);
  }
  continuations_.push_back(std::move(continuation));
}

void PromiseCore::DropContinuation(const Continuation& continuation) noexcept {
  FrameRecord* frame = continuation.Frame();
  if (frame == nullptr || frame->waitingOn != this ||
      frame->suspension != continuation.Suspension())
    return;
  StopWaiting(*frame);
  // Nothing else can resume that suspension: let the registry decide whether the frame is gone.
  FrameRegistry* registry = FrameRegistry::Find();
  if (registry == nullptr) return;
  if (auto record = registry->RecordOf(reinterpret_cast<const void*>(frame->begin))) {
    registry->Suspect(record);
  }
}

void PromiseCore::AddTerminateListener(std::weak_ptr<ITerminatePromiseListener> listener) {
  terminateListeners_.push_back(std::move(listener));
}

void PromiseCore::RemoveCompleteListeners() {
  for (std::size_t index = terminateListeners_.size(); index-- > 0;) {
    const auto listener = terminateListeners_[index].lock();
    if (!listener || listener->IsCompleted()) {
      terminateListeners_.erase(terminateListeners_.begin() + static_cast<std::ptrdiff_t>(index));
    }
  }
}

void PromiseCore::OnTerminatePromise() {
  OperationScope scope;
  const CoreRef self(shared_from_this());
  TerminateInternal();
}

void PromiseCore::TerminateInternal() {
  isTerminated_ = true;
  terminate_.Invoke();
  const std::vector<std::weak_ptr<ITerminatePromiseListener>> listeners = terminateListeners_;
  for (const auto& weak : listeners) {
    if (const auto listener = weak.lock()) listener->OnTerminatePromise();
  }
}

bool PromiseCore::BeginSetResult() {
  if (isTerminated_) return false;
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
  exception_ = std::move(exception);
  CompleteSteps();
}

void PromiseCore::RethrowIfFailed() const {
  if (exception_) std::rethrow_exception(exception_);
}

void PromiseCore::CompleteSteps() {
  isCompleted_ = true;
  PromiseSynchronizationContext::Current().Send([this] {
    RaiseFinish();
    RunContinuations();
  });
}

void PromiseCore::RunContinuations() {
  std::vector<Continuation> running;
  running.swap(continuations_);
  try {
    for (const Continuation& continuation : running) continuation();
  } catch (...) {
    // A throwing continuation leaves the stored chain as it was (plus what was added since).
    running.insert(running.end(), std::make_move_iterator(continuations_.begin()),
                   std::make_move_iterator(continuations_.end()));
    continuations_ = std::move(running);
    throw;
  }
  // The stored continuation is cleared after running, including any registered meanwhile.
  const std::vector<Continuation> late = std::exchange(continuations_, {});
  for (const Continuation& continuation : late) DropContinuation(continuation);
}

void PromiseCore::WithToken(const std::shared_ptr<PromiseCancellationToken>& token) {
  if (!token) return;
  tokens_.push_back(token);
  token->cancel += engine::Delegate<void()>::FromKey(
      CancelHandlerKey{this},
      [promise = CoreRef(shared_from_this())] { promise.get()->Terminate(); });
}

void PromiseCore::Release() {
  const std::vector<std::weak_ptr<PromiseCancellationToken>> tokens = std::exchange(tokens_, {});
  if (tokens.empty()) return;
  const engine::Delegate<void()> handler = CancelHandlerFor(this);
  for (const auto& weak : tokens) {
    if (const auto token = weak.lock()) token->cancel -= handler;
  }
}

}  // namespace Zarn::Core::Asyncs::Internal
