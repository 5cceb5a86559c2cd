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
// A frame finishes and is freed as soon as its method ends. Frames found unreachable are
// destroyed at the next safe point: when no method is running and the outermost runtime operation
// returns. Destroying a frame runs its locals' destructors; flows must not rely on that for game
// state. DestroyAll() ends every suspended frame (engine shutdown, test teardown).
//
// Main thread only.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Zarn::Core::Asyncs::Internal {

class PromiseCore;

enum class FrameStatus : std::uint8_t {
  Running,             // started or resumed, not suspended since
  SuspendedOnPromise,  // waiting on a promise (waitingOn, while that promise holds its continuation)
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

  // Something that kept these alive may have gone; they are checked at the next safe point.
  void Suspect(const std::shared_ptr<PromiseCore>& promise);
  void Suspect(const std::shared_ptr<FrameRecord>& frame);

  // Runtime operations nest; the outermost one to end, with no method running, is a safe point.
  void EnterOperation() noexcept { ++operations_; }
  void LeaveOperation();

  // Checks every suspect now (when safe) and destroys the frames found unreachable.
  void Collect();
  // Destroys every suspended frame; running frames are left alone.
  void DestroyAll();

  std::size_t FrameCount() const { return frames_.size(); }
  std::size_t RunningCount() const { return running_; }

 private:
  FrameRegistry() = default;

  void HookEngineShutdown();
  bool SafeToCollect() const { return operations_ == 0 && running_ == 0 && !collecting_; }
  void DestroyFrames(const std::vector<std::shared_ptr<FrameRecord>>& frames);

  std::map<std::uintptr_t, std::shared_ptr<FrameRecord>> frames_;
  std::size_t running_ = 0;
  std::size_t operations_ = 0;
  bool collecting_ = false;
  bool engineHooked_ = false;
  std::vector<std::weak_ptr<PromiseCore>> suspectPromises_;
  std::vector<std::weak_ptr<FrameRecord>> suspectFrames_;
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
