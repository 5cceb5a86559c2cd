#include "framework/async/internal/frame_registry.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "engine/core/engine_context.h"
#include "engine/log/log.h"
#include "framework/async/internal/fire_and_forget.h"
#include "framework/async/internal/promise_core.h"

namespace Zarn::Core::Asyncs::Internal {
namespace {

// A backward search from one promise or frame for anything that could still resume it. When none
// is found, every frame the search visited is unreachable as well: whatever could reach one of them
// would have reached the start.
class ReachabilitySearch {
 public:
  bool PromiseAlive(PromiseCore& promise) {
    if (Seen(_visitedPromises, &promise)) return false;
    _visitedPromises.push_back(&promise);
    if (promise.IsGone()) return false;
    if (promise.ReferencesFromOutsideFrames() > 0) return true;
    // A method that can still go on may still complete its own promise.
    if (FrameRecord* own = promise.OwnFrame(); own != nullptr && FrameAlive(*own)) return true;
    for (const CoreRef* ref = promise.FirstResident(); ref != nullptr; ref = ref->NextResident()) {
      if (FrameAlive(*ref->HomeFrame())) return true;
    }
    return false;
  }

  bool FrameAlive(FrameRecord& frame) {
    if (Seen(_visitedFrames, &frame)) return false;
    _visitedFrames.push_back(&frame);
    switch (frame.status) {
      case FrameStatus::Running:
      case FrameStatus::Finished:
        return true;
      case FrameStatus::Destroyed:
        return false;
      case FrameStatus::SuspendedOnOther:
        return frame.continuationCopies > 0;
      case FrameStatus::SuspendedOnPromise:
        return frame.waitingOn != nullptr && PromiseAlive(*frame.waitingOn);
    }
    return true;
  }

  const std::vector<FrameRecord*>& VisitedFrames() const { return _visitedFrames; }

 private:
  template <class P>
  static bool Seen(const std::vector<P*>& list, P* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
  }

  std::vector<PromiseCore*> _visitedPromises;
  std::vector<FrameRecord*> _visitedFrames;
};

}  // namespace

FrameRegistry::FrameRegistry() : _pool(SlabPool::Create(this)) { _outerRunning.reserve(64); }

FrameRegistry::~FrameRegistry() {
  DestroyAll();
  // Promises and finished frames still held from outside keep their blocks; the pool goes with
  // the last of them.
  _pool->Orphan();
}

bool FrameRegistry::OffMainThread() noexcept {
  engine::Log::Error("A promise was made, awaited or completed off the main thread");
  assert(false && "promise runtime used off the main thread");
  return false;
}

void FrameRegistry::LeaveRunningOutOfOrder(FrameRecord& frame) noexcept {
  // Its entry below the innermost (the last one, when it ran twice) goes; the one that stood
  // above it now stands for what ran before it.
  const auto found = std::find(_outerRunning.rbegin(), _outerRunning.rend(), &frame);
  if (found == _outerRunning.rend()) return;
  _outerRunning.erase(std::next(found).base());
}

void FrameRegistry::Suspect(PromiseCore& promise) {
  promise.Hold();
  _suspectPromises.push_back(&promise);
  _suspected = true;
}

void FrameRegistry::Suspect(FrameRecord& frame) {
  frame.core().Hold();
  _suspectFrames.push_back(&frame);
  _suspected = true;
}

void FrameRegistry::KeepCompletionError(FrameRecord& frame, std::exception_ptr error) noexcept {
  if (frame.hasCompletionError) return;
  try {
    _completionErrors.emplace_back(&frame, std::move(error));
    frame.hasCompletionError = true;
  } catch (...) {
    // Out of memory while keeping a handler's failure: the failure is lost, the method finishes.
  }
}

void FrameRegistry::ReportCompletionError(FrameRecord& frame) noexcept {
  if (std::exception_ptr error = TakeCompletionError(frame)) ReportUnhandled(std::move(error));
}

std::exception_ptr FrameRegistry::TakeCompletionError(FrameRecord& frame) noexcept {
  frame.hasCompletionError = false;
  const auto found = std::find_if(_completionErrors.begin(), _completionErrors.end(),
                                  [&](const auto& entry) { return entry.first == &frame; });
  if (found == _completionErrors.end()) return nullptr;
  std::exception_ptr error = std::move(found->second);
  _completionErrors.erase(found);
  return error;
}

void FrameRegistry::RethrowCompletionError(FrameRecord& frame) {
  std::rethrow_exception(TakeCompletionError(frame));
}

void FrameRegistry::Collect() {
  if (!SafeToCollect()) return;  // the outermost operation collects when it ends
  _collecting = true;
  ++_operations;
  while (HasSuspects()) {
    std::vector<FrameRecord*> unreachable;
    PromiseCore* held = nullptr;  // the suspect's memory, until its frames are gone
    if (!_suspectPromises.empty()) {
      PromiseCore& promise = *_suspectPromises.back();
      _suspectPromises.pop_back();
      held = &promise;
      if (!promise.IsGone() && promise.HasWaiters()) {
        ReachabilitySearch search;
        if (!search.PromiseAlive(promise)) unreachable = search.VisitedFrames();
      }
    } else {
      FrameRecord& frame = *_suspectFrames.back();
      _suspectFrames.pop_back();
      held = &frame.core();
      if (frame.IsSuspended()) {
        ReachabilitySearch search;
        if (!search.FrameAlive(frame)) unreachable = search.VisitedFrames();
      }
    }
    std::vector<FrameRecord*> doomed;
    for (FrameRecord* record : unreachable) {
      if (record->IsSuspended()) doomed.push_back(record);
    }
    DestroyFrames(doomed);
    held->ReleaseHold();
  }
  _suspected = false;
  --_operations;
  _collecting = false;
}

void FrameRegistry::DestroyFrames(const std::vector<FrameRecord*>& frames) {
  // Unhook them all first: a destructor of one frame's locals must not resume another doomed one.
  for (FrameRecord* frame : frames) {
    StopWaiting(*frame);
    frame->status = FrameStatus::Destroyed;
  }
  for (FrameRecord* frame : frames) frame->handle().destroy();  // each frees its own block
}

void FrameRegistry::DestroyAll() {
  const bool wasCollecting = std::exchange(_collecting, true);
  ++_operations;
  // Destroying frames can release others (or, through locals' destructors, start new ones), so
  // repeat until only running frames remain.
  for (;;) {
    std::vector<FrameRecord*> doomed;
    for (FrameLinks* links = _frames.next; links != &_frames; links = links->next) {
      auto* frame = static_cast<FrameRecord*>(links);
      if (frame->IsSuspended()) doomed.push_back(frame);
    }
    if (doomed.empty()) break;
    DestroyFrames(doomed);
  }
  _suspected = false;
  for (PromiseCore* promise : std::exchange(_suspectPromises, {})) promise->ReleaseHold();
  for (FrameRecord* frame : std::exchange(_suspectFrames, {})) frame->core().ReleaseHold();
  --_operations;
  _collecting = wasCollecting;
}

}  // namespace Zarn::Core::Asyncs::Internal
