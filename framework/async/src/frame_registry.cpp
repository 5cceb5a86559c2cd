#include "framework/async/internal/frame_registry.h"

#include <algorithm>
#include <new>
#include <utility>

#include "engine/core/engine_context.h"
#include "framework/async/internal/fire_and_forget.h"
#include "framework/async/internal/promise_core.h"

namespace Zarn::Core::Asyncs::Internal {
namespace {

bool IsSuspended(FrameStatus status) {
  return status == FrameStatus::SuspendedOnPromise || status == FrameStatus::SuspendedOnOther;
}

// A backward search from one promise or frame for anything that could still resume it. When none
// is found, every frame the search visited is unreachable as well: whatever could reach one of them
// would have reached the start.
class ReachabilitySearch {
 public:
  ReachabilitySearch(const PromiseCore* start, std::size_t startTemporaries)
      : start_(start), startTemporaries_(startTemporaries) {}

  bool PromiseAlive(const PromiseCore& promise) {
    if (Seen(visitedPromises_, &promise)) return false;
    visitedPromises_.push_back(&promise);
    const std::size_t temporaries = &promise == start_ ? startTemporaries_ : 0;
    if (promise.ReferencesFromOutsideFrames(temporaries) > 0) return true;
    for (const CoreRef* ref = promise.FirstResident(); ref != nullptr; ref = ref->NextResident()) {
      if (FrameAlive(*ref->HomeFrame())) return true;
    }
    return false;
  }

  bool FrameAlive(FrameRecord& frame) {
    if (Seen(visitedFrames_, &frame)) return false;
    visitedFrames_.push_back(&frame);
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

  const std::vector<FrameRecord*>& VisitedFrames() const { return visitedFrames_; }

 private:
  template <class P>
  static bool Seen(const std::vector<P*>& list, P* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
  }

  const PromiseCore* start_;
  std::size_t startTemporaries_;
  std::vector<const PromiseCore*> visitedPromises_;
  std::vector<FrameRecord*> visitedFrames_;
};

}  // namespace

FrameRegistry& FrameRegistry::Current() {
  return engine::EngineContext::Required().Get<FrameRegistry>();
}

FrameRegistry* FrameRegistry::Find() noexcept {
  engine::EngineContext* context = engine::EngineContext::Current();
  return context != nullptr ? context->Find<FrameRegistry>() : nullptr;
}

FrameRegistry::~FrameRegistry() { DestroyAll(); }

void FrameRegistry::CollectSuspects() {
  if (!suspectPromises_.empty() || !suspectFrames_.empty()) Collect();
}

void* FrameRegistry::AllocateFrame(std::size_t size) {
  void* memory = ::operator new(size);
  auto record = std::make_shared<FrameRecord>();
  record->begin = reinterpret_cast<std::uintptr_t>(memory);
  record->end = record->begin + size;
  frames_.emplace(record->begin, std::move(record));
  ++running_;
  return memory;
}

void FrameRegistry::DeallocateFrame(void* frame) noexcept {
  const auto found = frames_.find(reinterpret_cast<std::uintptr_t>(frame));
  if (found != frames_.end()) {
    FrameRecord& record = *found->second;
    if (record.countedActive) {
      record.countedActive = false;
      --running_;
    }
    StopWaiting(record);
    record.status = FrameStatus::Destroyed;
    record.handle = {};
    // A handler of the method's own completion threw and no resumer is there to pass it on (the
    // method ended inside its first step): report it as unhandled rather than lose it.
    if (record.completionError && !record.resuming)
      ReportUnhandled(std::exchange(record.completionError, nullptr));
    frames_.erase(found);
  }
  ::operator delete(frame);
}

std::shared_ptr<FrameRecord> FrameRegistry::RecordOf(const void* frameAddress) const {
  const FrameRecord* record = FrameContaining(frameAddress);
  return record ? frames_.at(record->begin) : nullptr;
}

FrameRecord* FrameRegistry::FrameContaining(const void* address) const noexcept {
  if (frames_.empty()) return nullptr;
  const auto value = reinterpret_cast<std::uintptr_t>(address);
  auto after = frames_.upper_bound(value);
  if (after == frames_.begin()) return nullptr;
  --after;
  FrameRecord* record = after->second.get();
  return value < record->end ? record : nullptr;
}

void FrameRegistry::LeaveRunning(FrameRecord& frame) noexcept {
  if (frame.countedActive) {
    frame.countedActive = false;
    --running_;
  }
}

void FrameRegistry::Resume(const std::shared_ptr<FrameRecord>& frame, std::uint64_t suspension) {
  if (!IsSuspended(frame->status) || frame->suspension != suspension || !frame->handle) return;
  OperationScope scope;
  const std::shared_ptr<FrameRecord> keep = frame;  // the frame may finish inside resume()
  StopWaiting(*keep);
  keep->status = FrameStatus::Running;
  keep->countedActive = true;
  ++running_;
  struct Resuming {
    FrameRecord& record;
    explicit Resuming(FrameRecord& r) : record(r) { record.resuming = true; }
    ~Resuming() { record.resuming = false; }
    Resuming(const Resuming&) = delete;
    Resuming& operator=(const Resuming&) = delete;
  };
  {
    const Resuming resuming(*keep);
    keep->handle.resume();
  }
  // The method finished, but a handler of its completion threw: the exception leaves the call that
  // resumed it, as it would have left a plain SetResult.
  if (keep->completionError) std::rethrow_exception(std::exchange(keep->completionError, nullptr));
}

void FrameRegistry::StopWaiting(FrameRecord& frame) noexcept {
  if (frame.waitingOn != nullptr) frame.waitingOn->StopWaiting(frame);
}

void FrameRegistry::Suspect(const std::shared_ptr<PromiseCore>& promise) {
  suspectPromises_.push_back(promise);
}

void FrameRegistry::Suspect(const std::shared_ptr<FrameRecord>& frame) {
  suspectFrames_.push_back(frame);
}

void FrameRegistry::LeaveOperation() {
  --operations_;
  if (SafeToCollect() && (!suspectPromises_.empty() || !suspectFrames_.empty())) Collect();
}

void FrameRegistry::Collect() {
  if (!SafeToCollect()) return;  // the outermost operation collects when it ends
  collecting_ = true;
  ++operations_;
  while (!suspectPromises_.empty() || !suspectFrames_.empty()) {
    std::vector<FrameRecord*> unreachable;
    std::shared_ptr<PromiseCore> promise;  // held until its frames are gone
    if (!suspectPromises_.empty()) {
      promise = suspectPromises_.back().lock();
      suspectPromises_.pop_back();
      if (!promise || promise->WaitingFrames() == 0) continue;
      ReachabilitySearch search(promise.get(), 1);
      if (search.PromiseAlive(*promise)) continue;
      unreachable = search.VisitedFrames();
    } else {
      const std::shared_ptr<FrameRecord> frame = suspectFrames_.back().lock();
      suspectFrames_.pop_back();
      if (!frame || !IsSuspended(frame->status)) continue;
      ReachabilitySearch search(nullptr, 0);
      if (search.FrameAlive(*frame)) continue;
      unreachable = search.VisitedFrames();
    }
    std::vector<std::shared_ptr<FrameRecord>> doomed;
    for (FrameRecord* record : unreachable) {
      if (IsSuspended(record->status) && record->handle)
        doomed.push_back(frames_.at(record->begin));
    }
    DestroyFrames(doomed);
  }
  --operations_;
  collecting_ = false;
}

void FrameRegistry::DestroyFrames(const std::vector<std::shared_ptr<FrameRecord>>& frames) {
  // Unhook them all first: a destructor of one frame's locals must not resume another doomed one.
  for (const auto& frame : frames) {
    StopWaiting(*frame);
    frame->status = FrameStatus::Destroyed;
  }
  for (const auto& frame : frames) {
    const std::coroutine_handle<> handle = std::exchange(frame->handle, {});
    if (handle) handle.destroy();
  }
}

void FrameRegistry::DestroyAll() {
  const bool wasCollecting = std::exchange(collecting_, true);
  ++operations_;
  // Destroying frames can release others (or, through locals' destructors, start new ones), so
  // repeat until only running frames remain.
  for (;;) {
    std::vector<std::shared_ptr<FrameRecord>> doomed;
    for (const auto& [begin, record] : frames_) {
      if (IsSuspended(record->status) && record->handle) doomed.push_back(record);
    }
    if (doomed.empty()) break;
    DestroyFrames(doomed);
  }
  suspectPromises_.clear();
  suspectFrames_.clear();
  --operations_;
  collecting_ = wasCollecting;
}

}  // namespace Zarn::Core::Asyncs::Internal
