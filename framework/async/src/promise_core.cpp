/*
 * Holds what promises share: counted handles, continuations to run on completion, listeners told
 * of a termination, and the exception and token paths. One waiting frame and one awaited listener
 * fit in inline fields; further ones go to Extras, which is taken from the pool on first need.
 * SetException and Terminate open a scope, guard the core, drop its tokens, store or reset the
 * outcome and then run the completion steps. Termination reaches the listeners before that
 * completion. Weak handles and listed promises hold the memory, not the live state, so kGone must
 * be tested before use.
 */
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

// The body is empty because this delegate only serves to unsubscribe: its key equals the one
// WithToken subscribed with.
engine::Delegate<void()> CancelHandlerFor(const PromiseCore* promise) {
  return engine::Delegate<void()>::FromKey(CancelHandlerKey{promise}, [] {});
}

}  // namespace

// --- Handles -------------------------------------------------------------------------------------

CoreRef& CoreRef::operator=(const CoreRef& other) noexcept {
  if (_core != other._core) {
    PromiseCore* incoming = other._core;
    // Counted before Release, since letting go of the old core may drop the last other reference
    // to the new one. Adopt then takes over this count.
    if (incoming != nullptr) incoming->AddStrong();
    Release();
    if (incoming != nullptr) Adopt(incoming);
  }
  return *this;
}

CoreRef& CoreRef::operator=(CoreRef&& other) noexcept {
  if (this != &other) {
    PromiseCore* incoming = other._core;
    if (incoming != nullptr) {
      // The reference is taken out of `other` before Release runs, so its count passes to this
      // handle. If both handles named the same core, one count is released and the other adopted.
      if (other._home != nullptr) other.Unlink();
      other._core = nullptr;
    }
    Release();
    if (incoming != nullptr) Adopt(incoming);
  }
  return *this;
}

WeakCoreRef::WeakCoreRef(PromiseCore* core) noexcept : _core(core) {
  if (_core != nullptr) _core->Hold();
}

WeakCoreRef& WeakCoreRef::operator=(const WeakCoreRef& other) noexcept {
  if (this != &other) {
    // The copy takes its hold first; after the swap its destructor gives back the old one.
    WeakCoreRef copy(other);
    std::swap(_core, copy._core);
  }
  return *this;
}

WeakCoreRef::~WeakCoreRef() {
  if (_core != nullptr) _core->ReleaseHold();
}

// A hold keeps the block readable after the promise's state is destroyed, so a gone core has to be
// reported as null here.
PromiseCore* WeakCoreRef::lock() const noexcept {
  return _core != nullptr && !_core->IsGone() ? _core : nullptr;
}

// --- Lifetime ------------------------------------------------------------------------------------

void PromiseCore::DestroyState() noexcept {
  // Set first, so that weak handles and listeners reached during the teardown already see the core
  // as gone.
  Set(kGone);
  ++_holds;  // what is let go of below may hold this block too: it is freed by the caller
  if (_continuationFrame != nullptr) DropFrameContinuation(TakeInline());
  if (_currentKind == ListenerKind::Promise) static_cast<PromiseCore*>(_current)->ReleaseHold();
  _currentKind = ListenerKind::None;
  _current = nullptr;
  // Detached before its entries are dropped, so code that comes back to this core finds no lists.
  if (Extras* extras = std::exchange(_extras, nullptr)) {
    for (const Continuation& continuation : extras->continuations) DropContinuation(continuation);
    for (const ListenerEntry& entry : extras->listeners) {
      if (entry.kind == ListenerKind::Promise)
        static_cast<PromiseCore*>(entry.listener)->ReleaseHold();
    }
    // Built with placement new in GetExtras, hence the explicit destructor call and the matching
    // size for the pool.
    extras->~Extras();
    _pool->Free(extras, sizeof(Extras));
  }
  --_holds;
}

// A standalone core is freed directly. One inside a coroutine frame shares its block with the
// FrameRecord, so the block must wait until the frame is gone and no continuation copies are left.
void PromiseCore::FreeBlockIfUnused() noexcept {
  if (!Has(kInFrame)) {
    FreeStandalone();
    return;
  }
  FrameRecord* record = OwnFrame();
  if (!Has(kFrameGone) || record->continuationCopies != 0) return;
  // The pool and the size are read first because both are stored in the block about to be
  // destroyed.
  SlabPool& memory = *_pool;
  const std::size_t size = record->blockSize;
  this->~PromiseCore();
  memory.Free(record, size);
}

PromiseCore::Extras& PromiseCore::GetExtras() {
  if (_extras == nullptr) _extras = new (_pool->Allocate(sizeof(Extras))) Extras();
  return *_extras;
}

void PromiseCore::ClearSourceTerminate() noexcept { _extras->sourceTerminate.Clear(); }

// --- Continuations -------------------------------------------------------------------------------

void PromiseCore::OnCompleted(Continuation continuation) {
  if (!continuation) return;
  NoteWaiting(continuation.Frame(), continuation.Suspension());
  // In this mode a new waiter replaces the earlier ones, which are dropped without being run.
  if (Has(kSingleContinuation)) {
    if (_continuationFrame != nullptr) DropFrameContinuation(TakeInline());
    if (_extras != nullptr && !_extras->continuations.empty()) {
      const std::vector<Continuation> replaced = std::exchange(_extras->continuations, {});
      for (const Continuation& old : replaced) DropContinuation(old);
    }
  }
  const bool listEmpty = _extras == nullptr || _extras->continuations.empty();
  // The inline slot is used only when nothing else is stored, otherwise a later waiter could run
  // before those listed. Release hands the frame reference over to the field.
  if (continuation.Frame() != nullptr && _continuationFrame == nullptr && listEmpty) {
    _continuationSuspension = continuation.Suspension();
    _continuationFrame = continuation.Release();
    return;
  }
  // With A inline, adding B gives the list A, B and clears the slot; C is then appended, since the
  // list is no longer empty.
  std::vector<Continuation>& list = GetExtras().continuations;
  if (_continuationFrame != nullptr) {
    // Several waiters: the inline one was first.
    const FrameContinuation first = TakeInline();
    list.insert(list.begin(), Continuation::Adopt(*first.frame, first.suspension));
  }
  list.push_back(std::move(continuation));
}

void PromiseCore::DropFrameContinuation(FrameContinuation continuation) noexcept {
  FrameRecord& frame = *continuation.frame;
  // The frame may have moved on to another promise or a later suspension; then its waiting state
  // is left alone and only the reference is returned.
  if (frame.waitingOn == this && frame.suspension == continuation.suspension) {
    StopWaiting(frame);
    // Nothing else can resume that suspension: let the registry decide whether the frame is gone.
    if (FrameRegistry* registry = this->registry()) registry->Suspect(frame);
  }
  ReleaseFrame(frame, continuation.suspension);
}

// Unlike DropFrameContinuation this releases no frame reference, as the Continuation passed in
// still owns its own.
void PromiseCore::DropContinuation(const Continuation& continuation) noexcept {
  FrameRecord* frame = continuation.Frame();
  if (frame == nullptr || frame->waitingOn != this ||
      frame->suspension != continuation.Suspension())
    return;
  StopWaiting(*frame);
  if (FrameRegistry* registry = this->registry()) registry->Suspect(*frame);
}

// Puts `running` back ahead of anything registered meanwhile: with B and C added while A ran, the
// list becomes A, B, C.
void PromiseCore::KeepAfterThrow(FrameContinuation running) {
  if (_continuationFrame == nullptr && (_extras == nullptr || _extras->continuations.empty())) {
    _continuationFrame = running.frame;
    _continuationSuspension = running.suspension;
    return;
  }
  std::vector<Continuation>& list = GetExtras().continuations;
  if (_continuationFrame != nullptr) {
    const FrameContinuation late = TakeInline();
    list.insert(list.begin(), Continuation::Adopt(*late.frame, late.suspension));
  }
  list.insert(list.begin(), Continuation::Adopt(*running.frame, running.suspension));
}

void PromiseCore::DropLate() noexcept {
  if (_continuationFrame != nullptr) DropFrameContinuation(TakeInline());
  if (_extras != nullptr && !_extras->continuations.empty()) {
    const std::vector<Continuation> late = std::exchange(_extras->continuations, {});
    for (const Continuation& continuation : late) DropContinuation(continuation);
  }
}

void PromiseCore::RunContinuationList() {
  if (_extras->continuations.empty()) {
    if (_continuationFrame != nullptr) RunInlineContinuation();
    return;
  }
  // Taken out before the calls, so a continuation that registers another one does not change the
  // vector being walked.
  std::vector<Continuation> running = std::exchange(_extras->continuations, {});
  if (_continuationFrame != nullptr) {
    const FrameContinuation first = TakeInline();
    running.insert(running.begin(), Continuation::Adopt(*first.frame, first.suspension));
  }
  try {
    for (const Continuation& continuation : running) continuation();
  } catch (...) {
    // A throwing continuation leaves the stored chain as it was (plus what was added since).
    std::vector<Continuation>& list = GetExtras().continuations;
    if (_continuationFrame != nullptr) {
      const FrameContinuation late = TakeInline();
      list.insert(list.begin(), Continuation::Adopt(*late.frame, late.suspension));
    }
    // The whole list goes back, including those already called: if B throws among A, B, C, all
    // three are stored again, ahead of late arrivals.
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
      // The entry's hold keeps this memory readable even when the promise is gone.
      return core->Has(kGone) || core->IsCompleted();
    }
    case ListenerKind::Resident:
      return entry.listener->IsCompleted();
    case ListenerKind::Shared: {
      const auto listener = entry.shared.lock();
      // An expired weak pointer counts as done, so the entry can be removed.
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
      // The call may drop the last other reference to this core.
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
  if (_currentKind == ListenerKind::None) return;
  // The hold on an awaited promise moves with the entry, so none is taken or released here. The
  // field is cleared after the push, so a failed allocation leaves it intact.
  GetExtras().listeners.push_back(ListenerEntry{_currentKind, _current, {}});
  _currentKind = ListenerKind::None;
  _current = nullptr;
}

void PromiseCore::SetAwaitedShared(std::weak_ptr<ITerminatePromiseListener> listener) {
  // Moves the current listener into the list first, which keeps the list in the order of adding.
  DemoteAwaited();
  GetExtras().listeners.push_back(
      ListenerEntry{ListenerKind::Shared, nullptr, std::move(listener)});
}

// Needs Extras to exist. Entries are marked, not erased; IsDone reports them as done, so
// RemoveCompleteListedListeners takes them out later.
void PromiseCore::AwaiterGoneSlow(const ITerminatePromiseListener* listener) noexcept {
  for (ListenerEntry& entry : _extras->listeners) {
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
  std::vector<ListenerEntry>& listeners = _extras->listeners;
  // Walks backwards, so an erase shifts only entries already checked.
  for (std::size_t index = listeners.size(); index-- > 0;) {
    if (!IsDone(listeners[index])) continue;
    // Moved out and erased before ReleaseHold, so the list no longer names a promise whose hold is
    // given up.
    const ListenerEntry removed = std::move(listeners[index]);
    listeners.erase(listeners.begin() + static_cast<std::ptrdiff_t>(index));
    if (removed.kind == ListenerKind::Promise)
      static_cast<PromiseCore*>(removed.listener)->ReleaseHold();
  }
}

std::size_t PromiseCore::TerminateListenerCount() const {
  return (_extras != nullptr ? _extras->listeners.size() : 0) +
         (_currentKind != ListenerKind::None ? 1 : 0);
}

void PromiseCore::OnTerminatePromise() {
  const OperationScope scope(registry());
  const CoreGuard self(*this);
  TerminateInternal();
}

void PromiseCore::TerminateInternal() {
  Set(kTerminated);
  if (_extras != nullptr) {
    // The source hears of it first, as the first handler of the promise's own event.
    if (_sources > 0) _extras->sourceTerminate.Invoke();
    // Tested again because the source's handlers have just run.
    if (_extras != nullptr) _extras->terminate.Invoke();
  }
  // The listeners in the order they were added: those listed, then what the method awaits now.
  // Listeners added on the way wait for the next cascade.
  if (_extras == nullptr || _extras->listeners.empty()) {
    if (_currentKind == ListenerKind::None) return;
    // A local copy, as the call may change the fields.
    const ListenerEntry current{_currentKind, _current, {}};
    // An awaited promise's memory must outlast the call even if this one lets go of it on the way.
    const WeakCoreRef keep(current.kind == ListenerKind::Promise
                               ? static_cast<PromiseCore*>(current.listener)
                               : nullptr);
    Reach(current);
    return;
  }
  // A copy is walked because listeners may add or remove entries while they are being told.
  std::vector<ListenerEntry> snapshot = _extras->listeners;
  if (_currentKind != ListenerKind::None)
    snapshot.push_back(ListenerEntry{_currentKind, _current, {}});
  // Gives each promise in the copy a hold of its own, since the list may release its hold during
  // the cascade.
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
  // Tokens go first, so a cancel raised during completion no longer reaches this promise through
  // them.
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

// Opens no scope or guard and passes true for the main thread, so the caller must have ensured
// both.
void PromiseCore::CompleteWithException(std::exception_ptr exception) {
  GetExtras().exception = std::move(exception);
  CompleteSteps(true);
}

void PromiseCore::CompleteOffMainThread() {
  // The main thread's context refuses work sent from elsewhere (and says so).
  PromiseSynchronizationContext::Current().Send([this] {
    if (_extras != nullptr) RaiseFinish();
    RunContinuations();
  });
}

void PromiseCore::WithToken(const std::shared_ptr<PromiseCancellationToken>& token) {
  if (!token) return;
  GetExtras().tokens.push_back(token);
  // The handler owns a strong reference, so the subscription keeps the promise alive until Release
  // removes it. The promise keeps the token only weakly, which avoids an ownership cycle.
  token->cancel += engine::Delegate<void()>::FromKey(
      CancelHandlerKey{this}, [promise = CoreRef(this)] { promise.get()->Terminate(); });
}

void PromiseCore::Release() {
  if (_extras == nullptr || _extras->tokens.empty()) return;
  // Emptied before unsubscribing, so a nested Release finds nothing to do. Removing a handler
  // drops its strong reference, which is why SetException and Terminate guard the core first.
  const std::vector<std::weak_ptr<PromiseCancellationToken>> tokens =
      std::exchange(_extras->tokens, {});
  const engine::Delegate<void()> handler = CancelHandlerFor(this);
  for (const auto& weak : tokens) {
    if (const auto token = weak.lock()) token->cancel -= handler;
  }
}

}  // namespace Zarn::Core::Asyncs::Internal
