#pragma once

// Lifetime of asynchronous methods without a collector.
//
// Ownership rule. Every frame of an asynchronous method returning a promise is allocated and owned
// by this registry; nothing else owns a frame. A frame is kept while something may still resume it
// and destroyed otherwise:
//   - a running frame is kept;
//   - a frame suspended on a promise is kept while that promise is alive, and a promise is alive
//     while it is referenced from outside every frame (a field, a container, a token, a timeline
//     entry, a handler) or from a frame that is itself kept;
//   - a frame suspended on another kind of awaiter is kept while a copy of its continuation exists.
// So the owning direction is producer -> awaited promise -> stored continuation -> suspended
// frame, while the back-edges (terminate listeners, the continuation's link to its frame) are
// weak. A parent awaiting a child whose own wait can no longer complete forms a cycle of frame and
// promise references; the registry finds such cycles because it knows which promise handles live
// inside which frame (by address), and destroys the frames of the cycle.
//
// Two consequences of this rule, both deliberate:
//   - A flow whose awaited promise was only marked terminated (the cascade of Terminate) is kept
//     while that promise's producer still holds it: the producer may still fail the marked promise,
//     and that resumes the flow, which rethrows. The frames go as soon as the producer (a
//     completion source in a field, a timeline entry, a token) lets go of the promise.
//   - References are told apart by address only: a promise handle in a frame's own memory is an
//     edge of the frame graph, one anywhere else (a container or a heap object owned by a local, a
//     token created in a local, a lambda capture) counts as held from outside. A cycle that passes
//     through such heap storage is therefore never found unreachable; its frames live until
//     DestroyAll() at engine shutdown.
//
// A frame finishes and is freed as soon as its method ends. Frames found unreachable are
// destroyed only at a safe point, never inside the drop that made them unreachable: a handle or a
// continuation may be dropped in the middle of an assignment or a destructor of an object that
// only the doomed frame owns (an awaiter clearing its continuation when its tween is killed). The
// safe points are the end of the outermost runtime operation (completing, failing, terminating or
// cancelling a promise, resuming a method) while no method is running, the end of every engine
// frame, PromiseRuntime::Collect() and PromiseRuntime::LiveFrameCount(). Destroying a frame runs
// its locals' destructors; flows must not rely on that for game state. DestroyAll() ends every
// suspended frame (engine shutdown, test teardown).
//
// A handler of a method's own completion (a `finish` handler or a continuation run when the method
// returns or fails) that throws does not stop the method from finishing: its promise is completed
// once, the frame reaches its end and is freed, and the exception is rethrown by the call that
// resumed the method (or reported as unhandled if the method ended inside its first step).
//
// Main thread only.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <vector>

namespace Zarn::Core::Asyncs::Internal {

class PromiseCore;

enum class FrameStatus : std::uint8_t {
  Running,             // started or resumed, not suspended since
  SuspendedOnPromise,  // waiting on a promise (waitingOn, while that promise holds its
                       // continuation)
  SuspendedOnOther,    // waiting on another awaiter (kept while a continuation copy exists)
  Finished,            // the method ended; the frame is being freed
  Destroyed,           // collected or destroyed at shutdown
};

struct FrameRecord {
  std::coroutine_handle<> handle;
  std::uintptr_t begin = 0;
  std::uintptr_t end = 0;
  FrameStatus status = FrameStatus::Running;
  bool countedActive = true;     // counted in the registry's number of running frames
  std::uint64_t suspension = 0;  // bumped at every suspension; a continuation resumes only its own
  PromiseCore* waitingOn = nullptr;
  std::size_t continuationCopies = 0;
  bool resuming = false;               // inside FrameRegistry::Resume
  std::exception_ptr completionError;  // thrown while completing the method's promise at its end
};

class FrameRegistry {
 public:
  static FrameRegistry& Instance();

  FrameRegistry(const FrameRegistry&) = delete;
  FrameRegistry& operator=(const FrameRegistry&) = delete;
  ~FrameRegistry();

  // Frame memory of the method builders. A new frame counts as running.
  void* AllocateFrame(std::size_t size);
  void DeallocateFrame(void* frame) noexcept;
  std::shared_ptr<FrameRecord> RecordOf(const void* frameAddress) const;

  // The frame whose memory holds the address, if any: how promise handles learn that they are
  // locals (or temporaries, or parameters) of a method.
  FrameRecord* FrameContaining(const void* address) const noexcept;

  // A frame stops counting as running once it has suspended.
  void LeaveRunning(FrameRecord& frame) noexcept;
  // Resumes the frame if it is still at that suspension.
  void Resume(const std::shared_ptr<FrameRecord>& frame, std::uint64_t suspension);

  // The frame no longer waits on its promise (resumed, or the promise dropped its continuation).
  void StopWaiting(FrameRecord& frame) noexcept;

  // Something that kept these alive may have gone; they are checked at the next safe point, never
  // here.
  void Suspect(const std::shared_ptr<PromiseCore>& promise);
  void Suspect(const std::shared_ptr<FrameRecord>& frame);

  // Runtime operations nest; the outermost one to end, with no method running, is a safe point.
  void EnterOperation() noexcept { ++_operations; }
  void LeaveOperation();

  // Checks every suspect and destroys the frames found unreachable; does nothing while a runtime
  // operation or a method is running (the outermost operation collects when it ends).
  void Collect();
  // Destroys every suspended frame; running frames are left alone.
  void DestroyAll();

  std::size_t FrameCount() const { return _frames.size(); }
  std::size_t RunningCount() const { return _running; }

 private:
  FrameRegistry() = default;

  void HookEngine();
  bool SafeToCollect() const { return _operations == 0 && _running == 0 && !_collecting; }
  void DestroyFrames(const std::vector<std::shared_ptr<FrameRecord>>& frames);

  std::map<std::uintptr_t, std::shared_ptr<FrameRecord>> _frames;
  std::size_t _running = 0;
  std::size_t _operations = 0;
  bool _collecting = false;
  bool _engineHooked = false;
  std::vector<std::weak_ptr<PromiseCore>> _suspectPromises;
  std::vector<std::weak_ptr<FrameRecord>> _suspectFrames;
};

// Marks a runtime operation, so that collection waits until the outermost one has returned.
class OperationScope {
 public:
  OperationScope() noexcept { FrameRegistry::Instance().EnterOperation(); }
  ~OperationScope() { FrameRegistry::Instance().LeaveOperation(); }
  OperationScope(const OperationScope&) = delete;
  OperationScope& operator=(const OperationScope&) = delete;
};

}  // namespace Zarn::Core::Asyncs::Internal
