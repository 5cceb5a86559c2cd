#include "framework/async/internal/promise_core.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "engine/core/event/delegate.h"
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

}  // namespace

// --- Handles -------------------------------------------------------------------------------------

CoreRef& CoreRef::operator=(const CoreRef& other) noexcept {
  if (core_ != other.core_) {
    PromiseCore* incoming = other.core_;
    if (incoming != nullptr) incoming->AddStrong();
    Release();
    if (incoming != nullptr) Adopt(incoming);
  }
  return *this;
}

CoreRef& CoreRef::operator=(CoreRef&& other) noexcept {
  if (this != &other) {
    PromiseCore* incoming = other.core_;
    if (incoming != nullptr) {
      if (other.home_ != nullptr) other.Unlink();
      other.core_ = nullptr;
    }
    Release();
    if (incoming != nullptr) Adopt(incoming);
  }
  return *this;
}

WeakCoreRef::WeakCoreRef(PromiseCore* core) noexcept : core_(core) {
  if (core_ != nullptr) core_->Hold();
}

WeakCoreRef& WeakCoreRef::operator=(const WeakCoreRef& other) noexcept {
  if (this != &other) {
    WeakCoreRef copy(other);
    std::swap(core_, copy.core_);
  }
  return *this;
}

WeakCoreRef::~WeakCoreRef() {
  if (core_ != nullptr) core_->ReleaseHold();
}

PromiseCore* WeakCoreRef::lock() const noexcept {
  return core_ != nullptr && !core_->IsGone() ? core_ : nullptr;
}

// --- Lifetime ------------------------------------------------------------------------------------

PromiseCore::~PromiseCore() = default;

void PromiseCore::DestroyState() noexcept {
  Set(kGone);
  ++holds_;  // what is let go of below may hold this block too: it is freed by the caller
  if (continuationFrame_ != nullptr) DropFrameContinuation(TakeInline());
  if (currentKind_ == ListenerKind::Promise) static_cast<PromiseCore*>(current_)->ReleaseHold();
  currentKind_ = ListenerKind::None;
  current_ = nullptr;
  if (Extras* extras = std::exchange(extras_, nullptr)) {
    for (const Continuation& continuation : extras->continuations) DropContinuation(continuation);
    for (const ListenerEntry& entry : extras->listeners) {
      if (entry.kind == ListenerKind::Promise)
        static_cast<PromiseCore*>(entry.listener)->ReleaseHold();
    }
    extras->~Extras();
    pool_->Free(extras, sizeof(Extras));
  }
  --holds_;
}

PromiseCore::Extras& PromiseCore::GetExtras() {
  if (extras_ == nullptr) extras_ = new (pool_->Allocate(sizeof(Extras))) Extras();
  return *extras_;
}

void PromiseCore::RemoveSource() noexcept {
  // The source's terminate event lives as long as some copy of the source does.
  if (--sources_ == 0 && extras_ != nullptr) extras_->sourceTerminate.Clear();
}

// --- Continuations -------------------------------------------------------------------------------

void PromiseCore::OnCompleted(Continuation continuation) {
  if (!continuation) return;
  NoteWaiting(continuation.Frame(), continuation.Suspension());
  if (Has(kSingleContinuation)) {
    if (continuationFrame_ != nullptr) DropFrameContinuation(TakeInline());
    if (extras_ != nullptr && !extras_->continuations.empty()) {
      const std::vector<Continuation> replaced = std::exchange(extras_->continuations, {});
      for (const Continuation& old : replaced) DropContinuation(old);
    }
  }
  const bool listEmpty = extras_ == nullptr || extras_->continuations.empty();
  if (continuation.Frame() != nullptr && continuationFrame_ == nullptr && listEmpty) {
    continuationSuspension_ = continuation.Suspension();
    continuationFrame_ = continuation.Release();
    return;
  }
  std::vector<Continuation>& list = GetExtras().continuations;
  if (continuationFrame_ != nullptr) {
    // Several waiters: the inline one was first.
    const FrameContinuation first = TakeInline();
    list.insert(list.begin(), Continuation::Adopt(*first.frame, first.suspension));
  }
  list.push_back(std::move(continuation));
}

void PromiseCore::DropFrameContinuation(FrameContinuation continuation) noexcept {
  FrameRecord& frame = *continuation.frame;
  if (frame.waitingOn == this && frame.suspension == continuation.suspension) {
    StopWaiting(frame);
    // Nothing else can resume that suspension: let the registry decide whether the frame is gone.
    if (FrameRegistry* registry = this->registry()) registry->Suspect(frame);
  }
  ReleaseFrame(frame, continuation.suspension);
}

void PromiseCore::DropContinuation(const Continuation& continuation) noexcept {
  FrameRecord* frame = continuation.Frame();
  if (frame == nullptr || frame->waitingOn != this ||
      frame->suspension != continuation.Suspension())
    return;
  StopWaiting(*frame);
  if (FrameRegistry* registry = this->registry()) registry->Suspect(*frame);
}

void PromiseCore::KeepAfterThrow(FrameContinuation running) {
  if (continuationFrame_ == nullptr && (extras_ == nullptr || extras_->continuations.empty())) {
    continuationFrame_ = running.frame;
    continuationSuspension_ = running.suspension;
    return;
  }
  std::vector<Continuation>& list = GetExtras().continuations;
  if (continuationFrame_ != nullptr) {
    const FrameContinuation late = TakeInline();
    list.insert(list.begin(), Continuation::Adopt(*late.frame, late.suspension));
  }
  list.insert(list.begin(), Continuation::Adopt(*running.frame, running.suspension));
}

void PromiseCore::DropLate() noexcept {
  if (continuationFrame_ != nullptr) DropFrameContinuation(TakeInline());
  if (extras_ != nullptr && !extras_->continuations.empty()) {
    const std::vector<Continuation> late = std::exchange(extras_->continuations, {});
    for (const Continuation& continuation : late) DropContinuation(continuation);
  }
}

void PromiseCore::RunContinuationList() {
  if (extras_->continuations.empty()) {
    if (continuationFrame_ != nullptr) RunInlineContinuation();
    return;
  }
  std::vector<Continuation> running = std::exchange(extras_->continuations, {});
  if (continuationFrame_ != nullptr) {
    const FrameContinuation first = TakeInline();
    running.insert(running.begin(), Continuation::Adopt(*first.frame, first.suspension));
  }
  try {
    for (const Continuation& continuation : running) continuation();
  } catch (...) {
    // A throwing continuation leaves the stored chain as it was (plus what was added since).
    std::vector<Continuation>& list = GetExtras().continuations;
    if (continuationFrame_ != nullptr) {
      const FrameContinuation late = TakeInline();
      list.insert(list.begin(), Continuation::Adopt(*late.frame, late.suspension));
    }
    list.insert(list.begin(), std::make_move_iterator(running.begin()),
                std::make_move_iterator(running.end()));
    throw;
  }
  // The stored continuation is cleared after running, including any registered meanwhile.
  DropLate();
}

// --- Terminate listeners -------------------------------------------------------------------------

bool PromiseCore::IsDone(const ListenerEntry& entry) noexcept {
  switch (entry.kind) {
    case ListenerKind::None:
    case ListenerKind::Gone:
      return true;
    case ListenerKind::Promise: {
      const auto* core = static_cast<const PromiseCore*>(entry.listener);
      return core->Has(kGone) || core->IsCompleted();
    }
    case ListenerKind::Resident:
      return entry.listener->IsCompleted();
    case ListenerKind::Shared: {
      const auto listener = entry.shared.lock();
      return !listener || listener->IsCompleted();
    }
  }
  return true;
}

void PromiseCore::Reach(const ListenerEntry& entry) {
  switch (entry.kind) {
    case ListenerKind::None:
    case ListenerKind::Gone:
      return;
    case ListenerKind::Promise: {
      auto* core = static_cast<PromiseCore*>(entry.listener);
      if (core->Has(kGone)) return;
      const CoreGuard keep(*core);
      core->OnTerminatePromise();
      return;
    }
    case ListenerKind::Resident:
      entry.listener->OnTerminatePromise();
      return;
    case ListenerKind::Shared:
      if (const auto listener = entry.shared.lock()) listener->OnTerminatePromise();
      return;
  }
}

void PromiseCore::DemoteAwaited() {
  if (currentKind_ == ListenerKind::None) return;
  GetExtras().listeners.push_back(ListenerEntry{currentKind_, current_, {}});
  currentKind_ = ListenerKind::None;
  current_ = nullptr;
}

void PromiseCore::SetAwaitedShared(std::weak_ptr<ITerminatePromiseListener> listener) {
  DemoteAwaited();
  GetExtras().listeners.push_back(
      ListenerEntry{ListenerKind::Shared, nullptr, std::move(listener)});
}

void PromiseCore::AwaiterGoneSlow(const ITerminatePromiseListener* listener) noexcept {
  for (ListenerEntry& entry : extras_->listeners) {
    if (entry.kind == ListenerKind::Resident && entry.listener == listener) {
      entry.kind = ListenerKind::Gone;
      entry.listener = nullptr;
    }
  }
}

void PromiseCore::AddTerminateListener(std::weak_ptr<ITerminatePromiseListener> listener) {
  SetAwaitedShared(std::move(listener));
}

void PromiseCore::RemoveCompleteListedListeners() {
  std::vector<ListenerEntry>& listeners = extras_->listeners;
  for (std::size_t index = listeners.size(); index-- > 0;) {
    if (!IsDone(listeners[index])) continue;
    const ListenerEntry removed = std::move(listeners[index]);
    listeners.erase(listeners.begin() + static_cast<std::ptrdiff_t>(index));
    if (removed.kind == ListenerKind::Promise)
      static_cast<PromiseCore*>(removed.listener)->ReleaseHold();
  }
}

std::size_t PromiseCore::TerminateListenerCount() const {
  return (extras_ != nullptr ? extras_->listeners.size() : 0) +
         (currentKind_ != ListenerKind::None ? 1 : 0);
}

void PromiseCore::OnTerminatePromise() {
  const OperationScope scope(registry());
  const CoreGuard self(*this);
  TerminateInternal();
}

void PromiseCore::TerminateInternal() {
  Set(kTerminated);
  if (extras_ != nullptr) {
    // The source hears of it first, as the first handler of the promise's own event.
    if (sources_ > 0) extras_->sourceTerminate.Invoke();
    if (extras_ != nullptr) extras_->terminate.Invoke();
  }
  // The listeners in the order they were added: those listed, then what the method awaits now.
  // Listeners added on the way wait for the next cascade.
  if (extras_ == nullptr || extras_->listeners.empty()) {
    if (currentKind_ == ListenerKind::None) return;
    const ListenerEntry current{currentKind_, current_, {}};
    // An awaited promise's memory must outlast the call even if this one lets go of it on the way.
    const WeakCoreRef keep(current.kind == ListenerKind::Promise
                               ? static_cast<PromiseCore*>(current.listener)
                               : nullptr);
    Reach(current);
    return;
  }
  std::vector<ListenerEntry> snapshot = extras_->listeners;
  if (currentKind_ != ListenerKind::None)
    snapshot.push_back(ListenerEntry{currentKind_, current_, {}});
  std::vector<WeakCoreRef> keep;
  for (const ListenerEntry& entry : snapshot) {
    if (entry.kind == ListenerKind::Promise)
      keep.emplace_back(static_cast<PromiseCore*>(entry.listener));
  }
  for (const ListenerEntry& entry : snapshot) Reach(entry);
}

// --- Completion ----------------------------------------------------------------------------------

void PromiseCore::SetException(std::exception_ptr exception) {
  const OperationScope scope(registry());
  const CoreGuard self(*this);
  Release();
  GetExtras().exception = std::move(exception);
  CompleteSteps(scope.onMainThread());
}

void PromiseCore::Terminate() {
  const OperationScope scope(registry());
  const CoreGuard self(*this);
  Release();
  TerminateInternal();
  ResetResult();
  CompleteSteps(scope.onMainThread());
}

void PromiseCore::CompleteWithException(std::exception_ptr exception) {
  GetExtras().exception = std::move(exception);
  CompleteSteps(true);
}

void PromiseCore::CompleteOffMainThread() {
  // The main thread's context refuses work sent from elsewhere (and says so).
  PromiseSynchronizationContext::Current().Send([this] {
    if (extras_ != nullptr) RaiseFinish();
    RunContinuations();
  });
}

void PromiseCore::WithToken(const std::shared_ptr<PromiseCancellationToken>& token) {
  if (!token) return;
  GetExtras().tokens.push_back(token);
  token->cancel += engine::Delegate<void()>::FromKey(
      CancelHandlerKey{this}, [promise = CoreRef(this)] { promise.get()->Terminate(); });
}

void PromiseCore::Release() {
  if (extras_ == nullptr || extras_->tokens.empty()) return;
  const std::vector<std::weak_ptr<PromiseCancellationToken>> tokens =
      std::exchange(extras_->tokens, {});
  const engine::Delegate<void()> handler = CancelHandlerFor(this);
  for (const auto& weak : tokens) {
    if (const auto token = weak.lock()) token->cancel -= handler;
  }
}

}  // namespace Zarn::Core::Asyncs::Internal
