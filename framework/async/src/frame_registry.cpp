#include "framework/async/internal/frame_registry.h"

#include <algorithm>
#include <new>
#include <utility>

#include "engine/loop/engine.h"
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
      : _start(start), _startTemporaries(startTemporaries) {}

  bool PromiseAlive(const PromiseCore& promise) {
    if (Seen(_visitedPromises, &promise)) return false;
    _visitedPromises.push_back(&promise);
    const std::size_t temporaries = &promise == _start ? _startTemporaries : 0;
    if (promise.ReferencesFromOutsideFrames(temporaries) > 0) return true;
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

  const PromiseCore* _start;
  std::size_t _startTemporaries;
  std::vector<const PromiseCore*> _visitedPromises;
  std::vector<FrameRecord*> _visitedFrames;
};

}  // namespace

FrameRegistry& FrameRegistry::Instance() {
  static FrameRegistry registry;
  return registry;
}

FrameRegistry::~FrameRegistry() { DestroyAll(); }

void FrameRegistry::HookEngine() {
  // Frames left suspended when the engine shuts down (after its scenes, and with them the runners,
  // are gone) are destroyed then, not at process exit. The end of every frame is a safe point for
  // what handle drops outside any runtime operation left to check.
  if (_engineHooked || !engine::Engine::Exists()) return;
  _engineHooked = true;
  engine::Engine& engine = engine::Engine::Current();
  engine.AddPhaseHandler(engine::FramePhase::EndOfFrame, [this] {
    if (!_suspectPromises.empty() || !_suspectFrames.empty()) Collect();
  });
  engine.AddShutdownHandler([this] {
    _engineHooked = false;
    DestroyAll();
  });
}

void* FrameRegistry::AllocateFrame(std::size_t size) {
  HookEngine();
  void* memory = ::operator new(size);
  auto record = std::make_shared<FrameRecord>();
  record->begin = reinterpret_cast<std::uintptr_t>(memory);
  record->end = record->begin + size;
  _frames.emplace(record->begin, std::move(record));
  ++_running;
  return memory;
}

void FrameRegistry::DeallocateFrame(void* frame) noexcept {
  const auto found = _frames.find(reinterpret_cast<std::uintptr_t>(frame));
  if (found != _frames.end()) {
    FrameRecord& record = *found->second;
    if (record.countedActive) {
      record.countedActive = false;
      --_running;
    }
    StopWaiting(record);
    record.status = FrameStatus::Destroyed;
    record.handle = {};
    // A handler of the method's own completion threw and no resumer is there to pass it on (the
    // method ended inside its first step): report it as unhandled rather than lose it.
    if (record.completionError && !record.resuming)
      ReportUnhandled(std::exchange(record.completionError, nullptr));
    _frames.erase(found);
  }
  ::operator delete(frame);
}

std::shared_ptr<FrameRecord> FrameRegistry::RecordOf(const void* frameAddress) const {
  const FrameRecord* record = FrameContaining(frameAddress);
  return record ? _frames.at(record->begin) : nullptr;
}

FrameRecord* FrameRegistry::FrameContaining(const void* address) const noexcept {
  if (_frames.empty()) return nullptr;
  const auto value = reinterpret_cast<std::uintptr_t>(address);
  auto after = _frames.upper_bound(value);
  if (after == _frames.begin()) return nullptr;
  --after;
  FrameRecord* record = after->second.get();
  return value < record->end ? record : nullptr;
}

void FrameRegistry::LeaveRunning(FrameRecord& frame) noexcept {
  if (frame.countedActive) {
    frame.countedActive = false;
    --_running;
  }
}

void FrameRegistry::Resume(const std::shared_ptr<FrameRecord>& frame, std::uint64_t suspension) {
  if (!IsSuspended(frame->status) || frame->suspension != suspension || !frame->handle) return;
  OperationScope scope;
  const std::shared_ptr<FrameRecord> keep = frame;  // the frame may finish inside resume()
  StopWaiting(*keep);
  keep->status = FrameStatus::Running;
  keep->countedActive = true;
  ++_running;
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
  _suspectPromises.push_back(promise);
}

void FrameRegistry::Suspect(const std::shared_ptr<FrameRecord>& frame) {
  _suspectFrames.push_back(frame);
}

void FrameRegistry::LeaveOperation() {
  --_operations;
  if (SafeToCollect() && (!_suspectPromises.empty() || !_suspectFrames.empty())) Collect();
}

void FrameRegistry::Collect() {
  if (!SafeToCollect()) return;  // the outermost operation collects when it ends
  _collecting = true;
  ++_operations;
  while (!_suspectPromises.empty() || !_suspectFrames.empty()) {
    std::vector<FrameRecord*> unreachable;
    std::shared_ptr<PromiseCore> promise;  // held until its frames are gone
    if (!_suspectPromises.empty()) {
      promise = _suspectPromises.back().lock();
      _suspectPromises.pop_back();
      if (!promise || promise->WaitingFrames() == 0) continue;
      ReachabilitySearch search(promise.get(), 1);
      if (search.PromiseAlive(*promise)) continue;
      unreachable = search.VisitedFrames();
    } else {
      const std::shared_ptr<FrameRecord> frame = _suspectFrames.back().lock();
      _suspectFrames.pop_back();
      if (!frame || !IsSuspended(frame->status)) continue;
      ReachabilitySearch search(nullptr, 0);
      if (search.FrameAlive(*frame)) continue;
      unreachable = search.VisitedFrames();
    }
    std::vector<std::shared_ptr<FrameRecord>> doomed;
    for (FrameRecord* record : unreachable) {
      if (IsSuspended(record->status) && record->handle)
        doomed.push_back(_frames.at(record->begin));
    }
    DestroyFrames(doomed);
  }
  --_operations;
  _collecting = false;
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
  const bool wasCollecting = std::exchange(_collecting, true);
  ++_operations;
  // Destroying frames can release others (or, through locals' destructors, start new ones), so
  // repeat until only running frames remain.
  for (;;) {
    std::vector<std::shared_ptr<FrameRecord>> doomed;
    for (const auto& [begin, record] : _frames) {
      if (IsSuspended(record->status) && record->handle) doomed.push_back(record);
    }
    if (doomed.empty()) break;
    DestroyFrames(doomed);
  }
  _suspectPromises.clear();
  _suspectFrames.clear();
  --_operations;
  _collecting = wasCollecting;
}

}  // namespace Zarn::Core::Asyncs::Internal
