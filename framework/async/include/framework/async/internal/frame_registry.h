#pragma once

// Lifetime of asynchronous methods without a collector.
//
// Ownership rule. Every frame of an asynchronous method returning a promise is allocated and owned
// by this registry; nothing else owns a frame. A frame is kept while something may still resume it
// and destroyed otherwise:
//   - a running frame is kept;
//   - a frame suspended on a promise is kept while that promise is alive, and a promise is alive
//     while it is referenced from outside every frame (a field, a container, a token, a timeline
//     entry, a handler), from a frame that is itself kept, or is the promise of a frame that is
//     kept (that frame may still complete it);
//   - a frame suspended on another kind of awaiter is kept while a copy of its continuation exists
//     (a timeline wait counts as one while it is on its timeline).
// So the owning direction is producer -> awaited promise -> stored continuation -> suspended
// frame, while the back-edges (terminate listeners, the continuation's link to its frame) are
// weak. A parent awaiting a child whose own wait can no longer complete forms a cycle of frame and
// promise references; the registry finds such cycles because every promise handle knows whether
// it lives inside a frame (it looks at the frames running when it is attached), and destroys the
// frames of the cycle.
//
// Two consequences of this rule, both deliberate:
//   - A flow whose awaited promise was only marked terminated (the cascade of Terminate) is kept
//     while that promise's producer still holds it: the producer may still fail the marked promise,
//     and that resumes the flow, which rethrows. The frames go as soon as the producer (a
//     completion source in a field, a timeline entry, a token) lets go of the promise.
//   - References are told apart by address only: a promise handle in a frame's own memory, made or
//     given its promise while that frame runs, is an edge of the frame graph; one anywhere else (a
//     container or a heap object owned by a local, a token created in a local, a lambda capture)
//     counts as held from outside. A cycle that passes through such heap storage is therefore never
//     found unreachable; its frames live until DestroyAll() at engine shutdown.
//
// A frame finishes as soon as its method ends: its locals and parameters go then. The block that
// holds it also holds the method's promise, and is given back once no handle, continuation or
// listener refers to it any more. Frames found unreachable are destroyed only at a safe point,
// never inside the drop that made them unreachable: a handle or a continuation may be dropped in
// the middle of an assignment or a destructor of an object that only the doomed frame owns (an
// awaiter clearing its continuation when its tween is killed). The safe points are the end of the
// outermost runtime operation (completing, failing, terminating or cancelling a promise, resuming
// a method) while no method is running, the end of every engine frame, PromiseRuntime::Collect()
// and PromiseRuntime::LiveFrameCount(). Destroying a frame runs its locals' destructors; flows
// must not rely on that for game state. DestroyAll() ends every suspended frame (engine shutdown,
// test teardown).
//
// A handler of a method's own completion (a `finish` handler or a continuation run when the method
// returns or fails) that throws does not stop the method from finishing: its promise is completed
// once, the frame reaches its end and is freed, and the exception is rethrown by the call that
// resumed the method (or reported as unhandled if the method ended inside its first step).
//
// Each engine has its own registry (AsyncModule::Install): frames belong to the engine whose
// runtime allocated them. Main thread only; each runtime operation (creating a promise or a frame,
// completing, failing, terminating) checks the thread once, with one comparison; handles are not
// checked, being part of those operations.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

#include "engine/core/engine_context.h"
#include "framework/async/internal/slab_pool.h"

namespace Zarn::Core::Asyncs::Internal {

class PromiseCore;

// Every thread has its own: its address tells threads apart without a call into the system. A
// constant that holds no state and owns nothing; only its address is used.
inline thread_local const char kThreadMark = 0;

enum class FrameStatus : std::uint8_t {
  Running,             // started or resumed, not suspended since
  SuspendedOnPromise,  // waiting on a promise (waitingOn, while that promise holds its
                       // continuation)
  SuspendedOnOther,    // waiting on another awaiter (kept while a continuation copy exists)
  Finished,            // the method ended; the frame is being freed
  Destroyed,           // collected, destroyed at shutdown, or finished and gone
};

// A place in the registry's ring of frames; the registry's own is the ring's head.
struct FrameLinks {
  FrameLinks* prev = nullptr;
  FrameLinks* next = nullptr;
};

// The head of a method's block: this record, then the method's promise, then the coroutine frame.
// Its links place it among the registry's frames that are not destroyed.
struct FrameRecord : FrameLinks {
  union {
    PromiseCore* waitingOn = nullptr;  // once the builder claimed the frame
    // From the allocation until the builder claims the frame: the frame allocated before it whose
    // builder is not made yet either (FrameRegistry::ClaimNewest). Nothing waits on a frame
    // before that.
    FrameRecord* unclaimedBelow;
  };
  std::uint32_t suspension = 0;  // bumped at every suspension; a continuation resumes only its own
  std::uint32_t continuationCopies = 0;
  std::uint32_t blockSize = 0;
  std::uint8_t frameOffset16 = 0;  // the coroutine frame, in 16 bytes from the start of the block
  FrameStatus status = FrameStatus::Running;
  bool resuming = false;            // inside FrameRegistry::Resume
  bool hasCompletionError = false;  // kept by the registry until the resumer rethrows it

  // The method's promise follows the record.
  PromiseCore& core() noexcept {
    return *reinterpret_cast<PromiseCore*>(reinterpret_cast<char*>(this) + sizeof(FrameRecord));
  }
  std::coroutine_handle<> handle() noexcept {
    return std::coroutine_handle<>::from_address(reinterpret_cast<char*>(this) +
                                                 std::size_t{frameOffset16} * 16);
  }
  bool Contains(const void* address) const noexcept {
    return reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(this) <
           blockSize;
  }
  bool IsSuspended() const noexcept {
    return status == FrameStatus::SuspendedOnPromise || status == FrameStatus::SuspendedOnOther;
  }
};

// The registry of the current engine (AsyncModule::Install makes it).
class FrameRegistry {
 public:
  // std::logic_error when the engine has no promise runtime (or there is no engine).
  static FrameRegistry& Current() {
    if (FrameRegistry* registry = Find()) return *registry;
    return engine::EngineContext::Required().Get<FrameRegistry>();  // says what is missing
  }
  // nullptr instead: what lets go of frames may run after the engine's runtime is gone.
  static FrameRegistry* Find() noexcept {
    engine::EngineContext* context = engine::EngineContext::Current();
    return context != nullptr ? context->Find<FrameRegistry>() : nullptr;
  }

  FrameRegistry();
  FrameRegistry(const FrameRegistry&) = delete;
  FrameRegistry& operator=(const FrameRegistry&) = delete;
  ~FrameRegistry();

  SlabPool& pool() noexcept { return *_pool; }

  // A new block for a method: the record, the method's promise made by `makeCore` right after it
  // and room for the frame at `frameOffset`. The frame counts as running from here.
  template <class MakeCore>
  FrameRecord& AllocateFrame(std::size_t frameSize, std::size_t frameOffset, MakeCore&& makeCore);
  // The coroutine let go of its frame (it finished, failed to start, or was destroyed); the
  // caller then tells the frame's promise, whose block may go with it.
  void FrameGone(FrameRecord& frame) noexcept {
    if (frame.status == FrameStatus::Running) LeaveRunning(frame);  // it never got going
    StopWaiting(frame);
    frame.status = FrameStatus::Destroyed;
    Unlink(frame);
    // A handler of the method's own completion threw and no resumer is there to pass it on (the
    // method ended inside its first step): report it as unhandled rather than lose it.
    if (frame.hasCompletionError && !frame.resuming) ReportCompletionError(frame);
  }

  // A method's builder, made inside its frame, claims the block allocated for it: true when the
  // frame at `frame` is the newest allocated and not claimed yet (whose coroutine frame begins
  // `frameOffset` bytes into its block). A compiler may place a frame that never suspends in its
  // caller's storage without allocating it, and a parameter's copy may start another method
  // between a frame's allocation and its builder, so the frames not claimed yet are chained.
  bool ClaimNewest(const void* frame, std::size_t frameOffset) noexcept {
    FrameRecord* newest = _newestUnclaimed;
    if (newest == nullptr || reinterpret_cast<const char*>(newest) + frameOffset != frame)
      return false;
    UnchainNewest();
    return true;
  }
  // A frame whose builder was never made (a parameter's copy threw) leaves the chain.
  void DropUnclaimed(FrameRecord& frame) noexcept {
    if (_newestUnclaimed == &frame) UnchainNewest();
  }

  // The frame whose block holds the address, among those running now: how promise handles learn
  // that they are locals (or temporaries, or parameters) of a method. The innermost first.
  FrameRecord* RunningFrameContaining(const void* address) const noexcept {
    if (_innermost->Contains(address)) return _innermost;
    // Below the innermost: the outer ones, down to the null that stood for "none running".
    for (std::size_t i = _outerRunning.size(); i-- > 0 && _outerRunning[i] != nullptr;) {
      if (_outerRunning[i]->Contains(address)) return _outerRunning[i];
    }
    return nullptr;
  }
  bool AnyRunning() const noexcept { return _innermost != nullptr; }

  // A frame runs (started or resumed) or stops running (suspended or finished).
  void EnterRunning(FrameRecord& frame) {
    _outerRunning.push_back(_innermost);
    _innermost = &frame;
  }
  void LeaveRunning(FrameRecord& frame) noexcept {
    if (_innermost == &frame) {
      _innermost = _outerRunning.back();
      _outerRunning.pop_back();
    } else {
      LeaveRunningOutOfOrder(frame);
    }
  }
  // Resumes the frame if it is still at that suspension, for a caller that keeps the frame's
  // block meanwhile (a continuation copy counted, or a hold on the frame's promise: ResumeFrame).
  void ResumeCounted(FrameRecord& frame, std::uint32_t suspension) {
    if (!frame.IsSuspended() || frame.suspension != suspension) return;
    StopWaiting(frame);
    frame.status = FrameStatus::Running;
    EnterRunning(frame);
    frame.resuming = true;
    frame.handle().resume();
    frame.resuming = false;
    // The method finished, but a handler of its completion threw: the exception leaves the call
    // that resumed it, as it would have left a plain SetResult.
    if (frame.hasCompletionError) RethrowCompletionError(frame);
  }

  // The frame no longer waits on its promise (resumed, or the promise dropped its continuation).
  static void StopWaiting(FrameRecord& frame) noexcept { frame.waitingOn = nullptr; }

  // Something that kept these alive may have gone; they are checked at the next safe point, never
  // here. The registry holds their memory until then. (This and the collection below know the
  // promises' side of the graph: they live in frame_collector.cpp.)
  void Suspect(PromiseCore& promise);
  void Suspect(FrameRecord& frame);

  // Runtime operations nest; the outermost one to end, with no method running, is a safe point.
  // Each checks the thread (one comparison): false (after logging the mistake) off the main
  // thread.
  bool EnterOperation() noexcept {
    ++_operations;
    return CheckThread();
  }
  void LeaveOperation() {
    if (--_operations == 0 && _suspected && _innermost == nullptr) Collect();
  }
  // The thread check of an operation that does not nest (making a promise or a frame).
  bool CheckThreadOutside() noexcept { return CheckThread(); }

  // Checks every suspect and destroys the frames found unreachable; does nothing while a runtime
  // operation or a method is running (the outermost operation collects when it ends).
  void Collect();
  // Collect(), only when something is suspected (the end of every engine frame).
  void CollectSuspects() {
    if (_suspected) Collect();
  }
  // Destroys every suspended frame; running frames are left alone.
  void DestroyAll();

  // A handler of the method's own completion threw while it ended.
  void KeepCompletionError(FrameRecord& frame, std::exception_ptr error) noexcept;

  std::size_t FrameCount() const noexcept { return _frameCount; }

 private:
  bool SafeToCollect() const noexcept {
    return _operations == 0 && _innermost == nullptr && !_collecting;
  }
  bool HasSuspects() const noexcept { return !_suspectPromises.empty() || !_suspectFrames.empty(); }
  bool CheckThread() const noexcept { return &kThreadMark == _mainThread || OffMainThread(); }
  void LeaveRunningOutOfOrder(FrameRecord& frame) noexcept;
  static bool OffMainThread() noexcept;
  void Link(FrameRecord& frame) noexcept {
    frame.prev = &_frames;
    frame.next = _frames.next;
    _frames.next->prev = &frame;
    _frames.next = &frame;
    ++_frameCount;
  }
  void Unlink(FrameRecord& frame) noexcept {
    frame.prev->next = frame.next;
    frame.next->prev = frame.prev;
    --_frameCount;
  }
  std::exception_ptr TakeCompletionError(FrameRecord& frame) noexcept;
  [[noreturn]] void RethrowCompletionError(FrameRecord& frame);
  void ReportCompletionError(FrameRecord& frame) noexcept;
  void DestroyFrames(const std::vector<FrameRecord*>& frames);
  void UnchainNewest() noexcept {
    FrameRecord& newest = *_newestUnclaimed;
    _newestUnclaimed = newest.unclaimedBelow;
    newest.waitingOn = nullptr;
  }

  SlabPool* _pool;
  FrameLinks _frames{&_frames, &_frames};  // every frame not destroyed yet, newest first
  std::size_t _frameCount = 0;
  FrameRecord* _newestUnclaimed = nullptr;  // allocated, builder not made yet; see ClaimNewest
  // The frames started or resumed and not suspended since: the innermost, and below it the
  // frame that was innermost before each of them (null for none), the latest last.
  FrameRecord* _innermost = nullptr;
  std::vector<FrameRecord*> _outerRunning;
  std::size_t _operations = 0;
  bool _collecting = false;
  bool _suspected = false;  // something was suspected since the last collection
  std::vector<PromiseCore*> _suspectPromises;
  std::vector<FrameRecord*> _suspectFrames;
  std::vector<std::pair<FrameRecord*, std::exception_ptr>> _completionErrors;
  const char* _mainThread = &kThreadMark;  // the thread that installed the runtime
};

// Marks a runtime operation, so that collection waits until the outermost one has returned.
class OperationScope {
 public:
  explicit OperationScope(FrameRegistry* registry) noexcept : _registry(registry) {
    _onMainThread = _registry == nullptr || _registry->EnterOperation();
  }
  ~OperationScope() {
    if (_registry != nullptr) _registry->LeaveOperation();
  }
  OperationScope(const OperationScope&) = delete;
  OperationScope& operator=(const OperationScope&) = delete;

  bool onMainThread() const noexcept { return _onMainThread; }

 private:
  FrameRegistry* _registry;
  bool _onMainThread;
};

template <class MakeCore>
FrameRecord& FrameRegistry::AllocateFrame(std::size_t frameSize, std::size_t frameOffset,
                                          MakeCore&& makeCore) {
  CheckThreadOutside();
  const std::size_t blockSize = frameOffset + frameSize;
  void* block = _pool->Allocate(blockSize);
  auto* record = new (block) FrameRecord();
  record->blockSize = static_cast<std::uint32_t>(blockSize);
  record->frameOffset16 = static_cast<std::uint8_t>(frameOffset / 16);
  makeCore(static_cast<char*>(block) + sizeof(FrameRecord), *_pool);
  record->unclaimedBelow = std::exchange(_newestUnclaimed, record);
  Link(*record);
  EnterRunning(*record);
  return *record;
}

}  // namespace Zarn::Core::Asyncs::Internal
