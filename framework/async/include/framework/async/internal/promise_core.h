#pragma once

// The untyped heart of every promise awaiter: completion state, continuations, terminate
// listeners, tokens, and the bookkeeping the frame registry needs (which handles to this promise
// live inside frames, whether a frame may be waiting on it).
//
// A promise lives in a block of its engine's slab pool: inside the frame block of the method that
// returns it, or in a block of its own (Promise<T>::Create, completion sources). Handles count it
// without a lock (main thread only). What is used at every wait sits in the core itself: the
// counts, one continuation that resumes a frame, and a back-pointer to what the method waits on;
// everything else (callbacks, several waiters, events, tokens, a failure, further listeners) is
// made on first use in a block of extras.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/event/event.h"
#include "framework/async/async_interfaces.h"
#include "framework/async/continuation.h"
#include "framework/async/internal/frame_registry.h"
#include "framework/async/internal/slab_pool.h"

namespace Zarn::Core::Asyncs {
class PromiseCancellationToken;
template <class T>
class Promise;
}  // namespace Zarn::Core::Asyncs

namespace Zarn::Core::Asyncs::Internal {

class PromiseCore;

inline void HoldFrame(FrameRecord& frame) noexcept;
inline void ReleaseFrame(FrameRecord& frame, std::uint32_t suspension) noexcept;

// A counted reference to a promise core that knows whether it lives inside a method's frame.
// Every promise handle holds one; the registry follows those inside frames as edges of the frame
// graph and counts the others as references from outside.
class CoreRef {
 public:
  CoreRef() noexcept = default;
  // Takes a reference of its own to `core` (none for nullptr).
  explicit CoreRef(PromiseCore* core) noexcept;
  CoreRef(const CoreRef& other) noexcept : CoreRef(other._core) {}
  CoreRef(CoreRef&& other) noexcept;
  CoreRef& operator=(const CoreRef& other) noexcept;
  CoreRef& operator=(CoreRef&& other) noexcept;
  ~CoreRef() { Release(); }

  PromiseCore* get() const noexcept { return _core; }
  FrameRecord* HomeFrame() const noexcept { return _home; }
  const CoreRef* NextResident() const noexcept { return _next; }

 private:
  // `core` carries a reference already counted for this handle.
  void Adopt(PromiseCore* core) noexcept;
  void Release() noexcept;
  void Link(FrameRecord& home) noexcept;
  void Unlink() noexcept;

  PromiseCore* _core = nullptr;
  FrameRecord* _home = nullptr;     // the frame whose block holds this handle, while it is linked
  CoreRef** _linkToThis = nullptr;  // the link that points here: the core's head or a `_next`
  CoreRef* _next = nullptr;
};

// Keeps a core alive for the length of an operation on it, without counting as a handle of any
// frame (no collection runs inside an operation).
class CoreGuard {
 public:
  explicit CoreGuard(PromiseCore& core) noexcept;
  ~CoreGuard();
  CoreGuard(const CoreGuard&) = delete;
  CoreGuard& operator=(const CoreGuard&) = delete;

 private:
  PromiseCore& _core;
};

// Keeps a core's memory, not the promise: lock() gives a handle while some handle (or the
// promise's running method) still keeps the promise, nothing after.
class WeakCoreRef {
 public:
  WeakCoreRef() noexcept = default;
  explicit WeakCoreRef(PromiseCore* core) noexcept;
  WeakCoreRef(const WeakCoreRef& other) noexcept : WeakCoreRef(other._core) {}
  WeakCoreRef& operator=(const WeakCoreRef& other) noexcept;
  ~WeakCoreRef();

  PromiseCore* lock() const noexcept;  // null once the promise is gone; CoreRef(lock()) holds it

 private:
  PromiseCore* _core = nullptr;
};

// What a promise's method (or its owner) waits on, for the terminate cascade.
enum class ListenerKind : std::uint8_t {
  None,
  Promise,   // another promise core; its memory is held
  Resident,  // an awaiter in the waiting method's frame; it clears the entry when it goes
  Shared,    // held weakly through std::weak_ptr
  Gone,      // the awaiter went: listed, but nothing is reached
};

struct ListenerEntry {
  ListenerKind kind = ListenerKind::None;
  ITerminatePromiseListener* listener = nullptr;
  std::weak_ptr<ITerminatePromiseListener> shared;
};

class PromiseCore : public ITerminatePromiseListener {
 public:
  friend class CoreGuard;
  PromiseCore(const PromiseCore&) = delete;
  PromiseCore& operator=(const PromiseCore&) = delete;

  bool IsCompleted() const override { return Has(kCompleted); }
  bool IsTerminated() const { return Has(kTerminated); }
  bool HasException() const { return _extras != nullptr && _extras->exception; }

  // Untyped: appends; typed: replaces the stored continuation.
  void OnCompleted(Continuation continuation);
  // The continuation of one suspension of a method (the builder's side), which has just marked
  // the frame suspended on this promise, kept in the promise itself when it holds no continuation
  // yet: false otherwise, storing nothing (OnCompleted then lists it).
  bool TryStoreResume(FrameRecord& frame, std::uint32_t suspension) noexcept {
    if (_continuationFrame != nullptr || (_extras != nullptr && !_extras->continuations.empty()))
      return false;
    ++frame.continuationCopies;
    if (frame.waitingOn == nullptr) frame.waitingOn = this;
    _continuationFrame = &frame;
    _continuationSuspension = suspension;
    return true;
  }
  // The cascade: marks this promise terminated and passes termination on to what its flow awaits.
  void OnTerminatePromise() override;

  void AddTerminateListener(std::weak_ptr<ITerminatePromiseListener> listener);
  void RemoveCompleteListeners() {
    if (_currentKind != ListenerKind::None && CurrentDone()) {
      if (_currentKind == ListenerKind::Promise) static_cast<PromiseCore*>(_current)->ReleaseHold();
      _currentKind = ListenerKind::None;
      _current = nullptr;
    }
    if (_extras != nullptr) RemoveCompleteListedListeners();
  }
  std::size_t TerminateListenerCount() const;

  engine::Event<>& terminate() { return GetExtras().terminate; }

  // The promise operations (Promise<T> forwards here).
  void SetException(std::exception_ptr exception);
  void Terminate();
  void WithToken(const std::shared_ptr<PromiseCancellationToken>& token);
  void CompleteWithException(std::exception_ptr exception);
  void RethrowIfFailed() const {
    if (_extras != nullptr && _extras->exception) std::rethrow_exception(_extras->exception);
  }

  // A completion source's own terminate event: raised before the promise's, and kept while some
  // copy of the source lives.
  engine::Event<>& sourceTerminate() { return GetExtras().sourceTerminate; }
  void AddSource() noexcept { ++_sources; }
  void RemoveSource() noexcept {
    // The source's terminate event lives as long as some copy of the source does.
    if (--_sources == 0 && _extras != nullptr) ClearSourceTerminate();
  }

  // The builder's side: one suspension registers what the method now waits on.
  void SetAwaited(ListenerKind kind, ITerminatePromiseListener* listener) {
    if (_currentKind != ListenerKind::None) DemoteAwaited();
    if (kind == ListenerKind::Promise) static_cast<PromiseCore*>(listener)->Hold();
    _currentKind = kind;
    _current = listener;
  }
  void SetAwaitedShared(std::weak_ptr<ITerminatePromiseListener> listener);
  // A resident awaiter goes: it stays listed, as a weak entry whose listener is gone would.
  void AwaiterGone(const ITerminatePromiseListener* listener) noexcept {
    if (_currentKind == ListenerKind::Resident && _current == listener) {
      _currentKind = ListenerKind::Gone;
      _current = nullptr;
    } else if (_extras != nullptr && !_extras->listeners.empty()) {
      AwaiterGoneSlow(listener);
    }
  }

  // Registry bookkeeping.
  std::size_t ReferencesFromOutsideFrames() const noexcept { return _strong - _residentCount; }
  const CoreRef* FirstResident() const noexcept { return _residents; }
  // Some continuation is stored: a method may be waiting here.
  bool HasWaiters() const noexcept {
    return _continuationFrame != nullptr || (_extras != nullptr && !_extras->continuations.empty());
  }
  void StopWaiting(FrameRecord& frame) noexcept {
    if (frame.waitingOn == this) frame.waitingOn = nullptr;
  }
  // The method whose block holds this promise, or null.
  FrameRecord* OwnFrame() noexcept {
    return Has(kInFrame)
               ? reinterpret_cast<FrameRecord*>(reinterpret_cast<char*>(this) - kRecordSize)
               : nullptr;
  }
  // A method's promise sits right after its record.
  static constexpr std::size_t kRecordSize = sizeof(FrameRecord);
  // Gone: no handle and no running method keeps it; only its memory may still be held.
  bool IsGone() const noexcept { return Has(kGone); }
  FrameRegistry* registry() const noexcept { return _pool->registry(); }
  SlabPool& pool() const noexcept { return *_pool; }

  // Counts of handles and of holders of the memory only.
  void AddStrong() noexcept { ++_strong; }
  void Hold() noexcept { ++_holds; }
  void ReleaseHold() noexcept {
    if (--_holds == 0 && Has(kGone)) MaybeFreeBlock();
  }
  // The method of this promise's block is gone.
  void OwnFrameGone() noexcept {
    Set(kFrameGone);
    if (_strong == 0) {
      LastHandleGone();
    } else {
      MaybeFreeBlock();
    }
  }
  // The block may go back to its pool: nothing refers to it any more.
  void MaybeFreeBlock() noexcept {
    if (Has(kGone) && _holds == 0) FreeBlockIfUnused();
  }

 protected:
  PromiseCore(SlabPool& pool, bool singleContinuation, bool inFrame) noexcept
      : _pool(&pool),
        _flags(static_cast<std::uint8_t>((singleContinuation ? kSingleContinuation : 0) |
                                         (inFrame ? kInFrame : 0))) {}
  ~PromiseCore() override = default;

  // Release of the tokens, then the completion steps; the typed form stores its result first.
  bool BeginSetResult() {
    if (Has(kTerminated)) return false;
    if (_extras != nullptr) Release();
    return true;
  }
  // Off the main thread the completion is refused, as the main thread's context refuses it.
  void CompleteSteps(bool onMainThread) {
    Set(kCompleted);
    if (!onMainThread) {
      CompleteOffMainThread();
      return;
    }
    if (_extras == nullptr) {
      // The usual case: at most one method waits, and nobody listens to `finish`.
      if (_continuationFrame != nullptr) RunInlineContinuation();
      return;
    }
    RaiseFinish();
    RunContinuationList();
  }
  virtual void ResetResult() {}
  // Untyped only: raises `finish` when it has subscribers.
  virtual void RaiseFinish() {}
  // Destroys the object and gives its own block back (a standalone promise).
  virtual void FreeStandalone() noexcept = 0;

  struct Extras;
  Extras& GetExtras();
  Extras* extrasIfAny() const noexcept { return _extras; }

 private:
  friend class CoreRef;

  // The one continuation that resumes a frame, kept without a list.
  struct FrameContinuation {
    FrameRecord* frame = nullptr;
    std::uint32_t suspension = 0;
  };

  void LastHandleGone() noexcept {
    // A method still running or waiting keeps its own promise: it may yet complete it.
    if (Has(kInFrame) && !Has(kFrameGone)) return;
    if (_extras == nullptr && _continuationFrame == nullptr) {
      // Nothing to let go of but what the method waited on last.
      Set(kGone);
      if (_currentKind == ListenerKind::Promise) {
        _currentKind = ListenerKind::None;
        static_cast<PromiseCore*>(_current)->ReleaseHold();
      }
      MaybeFreeBlock();
      return;
    }
    DestroyState();
    MaybeFreeBlock();
  }
  void DestroyState() noexcept;
  // MaybeFreeBlock past its first check: a standalone promise goes, a method's block once its
  // frame is gone and no continuation copy is left.
  void FreeBlockIfUnused() noexcept;
  void ClearSourceTerminate() noexcept;
  void Release();
  void TerminateInternal();
  void CompleteOffMainThread();
  void RunContinuations() {
    if (_extras == nullptr) {
      // The usual case: at most one method waits.
      if (_continuationFrame != nullptr) RunInlineContinuation();
      return;
    }
    RunContinuationList();
  }
  void RunInlineContinuation() {
    const FrameContinuation running = TakeInline();
    if (FrameRegistry* registry = this->registry()) {
      try {
        registry->ResumeCounted(*running.frame, running.suspension);
      } catch (...) {
        KeepAfterThrow(running);
        throw;
      }
    }
    ReleaseFrame(*running.frame, running.suspension);
    // The stored continuation is cleared after running, including any registered meanwhile.
    if (_continuationFrame != nullptr || _extras != nullptr) DropLate();
  }
  // A throwing continuation leaves the stored chain as it was (plus what was added since).
  void KeepAfterThrow(FrameContinuation running);
  void DropLate() noexcept;
  void RunContinuationList();
  void DropContinuation(const Continuation& continuation) noexcept;
  void DropFrameContinuation(FrameContinuation continuation) noexcept;
  void NoteWaiting(FrameRecord* frame, std::uint32_t suspension) noexcept {
    if (frame != nullptr && frame->status == FrameStatus::SuspendedOnPromise &&
        frame->suspension == suspension && frame->waitingOn == nullptr) {
      frame->waitingOn = this;
    }
  }
  void DemoteAwaited();
  void RemoveCompleteListedListeners();
  bool CurrentDone() const noexcept {
    switch (_currentKind) {
      case ListenerKind::Promise: {
        const auto* core = static_cast<const PromiseCore*>(_current);
        return core->Has(kGone) || core->Has(kCompleted);
      }
      case ListenerKind::Resident:
        return _current->IsCompleted();
      default:
        return true;
    }
  }
  void AwaiterGoneSlow(const ITerminatePromiseListener* listener) noexcept;
  static bool IsDone(const ListenerEntry& entry) noexcept;
  static void Reach(const ListenerEntry& entry);

  FrameContinuation TakeInline() noexcept {
    return FrameContinuation{std::exchange(_continuationFrame, nullptr), _continuationSuspension};
  }

  // Pointers first, then the counts and flags, so that nothing is padded.
  SlabPool* _pool;
  FrameRecord* _continuationFrame = nullptr;  // the one continuation that resumes a frame
  CoreRef* _residents = nullptr;
  ITerminatePromiseListener* _current = nullptr;  // what the method awaits now (_currentKind)
  Extras* _extras = nullptr;
  std::uint32_t _strong = 0;
  std::uint32_t _holds = 0;
  std::uint32_t _residentCount = 0;
  std::uint32_t _continuationSuspension = 0;
  std::uint16_t _sources = 0;
  // One byte of flags, always written whole (no bit-fields: their partial writes stall the next
  // promise made in the same block).
  static constexpr std::uint8_t kCompleted = 1;
  static constexpr std::uint8_t kTerminated = 2;
  static constexpr std::uint8_t kSingleContinuation = 4;
  static constexpr std::uint8_t kInFrame = 8;  // a method's promise, in its frame block
  static constexpr std::uint8_t kGone = 16;
  static constexpr std::uint8_t kFrameGone = 32;
  std::uint8_t _flags;
  ListenerKind _currentKind = ListenerKind::None;
  bool Has(std::uint8_t flag) const noexcept { return (_flags & flag) != 0; }
  void Set(std::uint8_t flag) noexcept { _flags = static_cast<std::uint8_t>(_flags | flag); }

 protected:
  struct Extras {
    std::exception_ptr exception;
    engine::Event<> terminate;
    engine::Event<> sourceTerminate;
    std::vector<Continuation> continuations;  // in order; the inline one goes first when both
    std::vector<ListenerEntry> listeners;     // in order of addition, before the current one
    std::vector<std::weak_ptr<PromiseCancellationToken>> tokens;
    engine::Event<Promise<void>> finish;  // untyped promises only
  };
};

// --- Inline: what every handle and every wait does -----------------------------------------------

inline void HoldFrame(FrameRecord& frame) noexcept { ++frame.continuationCopies; }

// One way to resume the frame's suspension goes; the last one to go makes a frame suspended on
// another awaiter a suspect, and lets the block of a destroyed frame go.
inline void ReleaseFrame(FrameRecord& frame, std::uint32_t suspension) noexcept {
  if (--frame.continuationCopies != 0) return;
  if (frame.status == FrameStatus::SuspendedOnOther && frame.suspension == suspension) {
    if (FrameRegistry* registry = frame.core().registry()) registry->Suspect(frame);
  } else if (frame.status == FrameStatus::Destroyed) {
    frame.core().MaybeFreeBlock();
  }
}

inline CoreRef::CoreRef(PromiseCore* core) noexcept {
  if (core != nullptr) {
    core->AddStrong();
    Adopt(core);
  }
}

inline CoreRef::CoreRef(CoreRef&& other) noexcept {
  if (PromiseCore* core = other._core) {
    // The reference lives on here: unlink the source without releasing it.
    if (other._home != nullptr) other.Unlink();
    other._core = nullptr;
    Adopt(core);
  }
}

inline void CoreRef::Adopt(PromiseCore* core) noexcept {
  _core = core;
  const FrameRegistry* registry = core->registry();
  if (registry == nullptr || !registry->AnyRunning()) return;
  if (FrameRecord* home = registry->RunningFrameContaining(this)) Link(*home);
}

inline void CoreRef::Link(FrameRecord& home) noexcept {
  _home = &home;
  CoreRef*& head = _core->_residents;
  _next = head;
  if (_next != nullptr) _next->_linkToThis = &_next;
  head = this;
  _linkToThis = &head;
  ++_core->_residentCount;
}

inline void CoreRef::Unlink() noexcept {
  *_linkToThis = _next;
  if (_next != nullptr) _next->_linkToThis = _linkToThis;
  _home = nullptr;
  --_core->_residentCount;
}

inline void CoreRef::Release() noexcept {
  PromiseCore* core = _core;
  if (core == nullptr) return;
  if (_home != nullptr) Unlink();
  _core = nullptr;
  if (--core->_strong == 0) {
    core->LastHandleGone();
    return;
  }
  // Losing the last reference from outside every frame can strand the frames waiting on this
  // promise. They are only checked at the next safe point: this reference may be a member of
  // something only those frames own.
  if (core->_strong == core->_residentCount && core->HasWaiters()) {
    if (FrameRegistry* registry = core->registry()) registry->Suspect(*core);
  }
}

inline CoreGuard::CoreGuard(PromiseCore& core) noexcept : _core(core) { _core.AddStrong(); }
// As a handle's release: the last hold from outside every frame may have gone meanwhile.
inline CoreGuard::~CoreGuard() {
  if (--_core._strong == 0) {
    _core.LastHandleGone();
    return;
  }
  if (_core._strong == _core._residentCount && _core.HasWaiters()) {
    if (FrameRegistry* registry = _core.registry()) registry->Suspect(_core);
  }
}

// Resumes the frame if it is still at that suspension, as a runtime operation of its own. The
// method may finish inside: its block is held until the call is over.
inline void ResumeFrame(FrameRegistry& registry, FrameRecord& frame, std::uint32_t suspension) {
  if (!frame.IsSuspended() || frame.suspension != suspension) return;
  const OperationScope scope(&registry);
  const struct Hold {
    PromiseCore& core;
    explicit Hold(PromiseCore& held) noexcept : core(held) { core.Hold(); }
    ~Hold() { core.ReleaseHold(); }
  } hold(frame.core());
  registry.ResumeCounted(frame, suspension);
}

}  // namespace Zarn::Core::Asyncs::Internal
