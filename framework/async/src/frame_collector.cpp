// The registry's collection: the part of it that follows promises. A frame and the promises that
// may resume it form a graph whose edges the promises keep (which handles live inside which
// frames, what each method waits on); this is where the registry walks it, so the registry's own
// bookkeeping needs nothing of the promises.

#include <algorithm>
#include <utility>
#include <vector>

#include "framework/async/internal/frame_registry.h"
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
