#include "routine_scheduler.h"

#include <exception>
#include <utility>

#include "engine/core/behaviour.h"
#include "engine/core/time.h"
#include "engine/log/log.h"
#include "lifecycle.h"

namespace engine::detail {
namespace {

constexpr double kTimeEpsilon = 1e-9;

}  // namespace

void SuspendOn(RoutineState& state, std::coroutine_handle<> leaf, WaitKind kind, double seconds,
               const std::function<bool()>* condition) {
  State().routines.Suspend(state, leaf, kind, seconds, condition);
}

void SetLeaf(RoutineState& state, std::coroutine_handle<> leaf) { state.leaf = leaf; }

bool StopRequested(const RoutineState& state) { return state.stopRequested; }

RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineScheduler::Started RoutineScheduler::Start(Behaviour& owner, Routine::Handle top) {
  std::uint32_t slot = 0;
  if (free_.empty()) {
    slot = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back(std::make_unique<RoutineState>());
    slots_.back()->slot = slot;
  } else {
    slot = free_.back();
    free_.pop_back();
  }
  RoutineState& state = *slots_[slot];
  state.serial = nextSerial_++;
  state.owner = &owner;
  state.top = top;
  state.leaf = top;
  state.running = false;
  state.stopRequested = false;
  top.promise().state = &state;
  ++owner.routineCount_;
  state.previousOfOwner = kNoRoutine;
  state.nextOfOwner = owner.firstRoutine_;
  if (owner.firstRoutine_ != kNoRoutine) slots_[owner.firstRoutine_]->previousOfOwner = slot;
  owner.firstRoutine_ = slot;
  const Started started{slot, state.serial};
  Resume(state);
  return started;
}

bool RoutineScheduler::IsRunning(std::uint32_t slot, std::uint64_t serial) const {
  return slot < slots_.size() && slots_[slot]->serial == serial;
}

void RoutineScheduler::Stop(std::uint32_t slot, std::uint64_t serial, const Behaviour& owner) {
  if (!IsRunning(slot, serial)) return;
  RoutineState& state = *slots_[slot];
  if (state.owner == &owner) StopState(state);
}

void RoutineScheduler::StopAll(const Behaviour& owner) {
  // From the front again after each stop: freeing a routine runs its locals' destructors, which
  // may stop or start others of the same owner.
  bool stopped = true;
  while (stopped) {
    stopped = false;
    for (std::uint32_t at = owner.firstRoutine_; at != kNoRoutine; at = slots_[at]->nextOfOwner) {
      RoutineState& state = *slots_[at];
      if (state.stopRequested) continue;
      StopState(state);
      stopped = true;
      break;
    }
  }
}

void RoutineScheduler::StopState(RoutineState& state) {
  if (state.running) {
    state.stopRequested = true;  // its own frame is on the stack: freed once it suspends
    return;
  }
  Free(state);
}

void RoutineScheduler::Free(RoutineState& state) {
  Routine::Handle top = std::exchange(state.top, {});
  state.serial = 0;
  state.leaf = {};
  state.stopRequested = false;
  if (Behaviour* owner = state.owner) {
    --owner->routineCount_;
    if (state.previousOfOwner != kNoRoutine) {
      slots_[state.previousOfOwner]->nextOfOwner = state.nextOfOwner;
    } else {
      owner->firstRoutine_ = state.nextOfOwner;
    }
    if (state.nextOfOwner != kNoRoutine) {
      slots_[state.nextOfOwner]->previousOfOwner = state.previousOfOwner;
    }
  }
  state.owner = nullptr;
  state.previousOfOwner = kNoRoutine;
  state.nextOfOwner = kNoRoutine;
  free_.push_back(state.slot);
  // Last, because the locals' destructors may start or stop routines.
  DispatchScope scope;
  top.destroy();
}

void RoutineScheduler::Clear() {
  for (const auto& slot : slots_) {
    if (slot->serial != 0) {
      slot->running = false;
      Free(*slot);
    }
  }
  frameWaits_.clear();
  endOfFrameWaits_.clear();
  physicsWaits_.clear();
}

void RoutineScheduler::Resume(RoutineState& state) {
  DispatchScope scope;
  state.running = true;
  state.leaf.resume();
  state.running = false;
  if (state.stopRequested) {
    Free(state);
    return;
  }
  if (state.top.done()) {
    if (const std::exception_ptr error = state.top.promise().error) Log::Exception(error);
    Free(state);
  }
}

void RoutineScheduler::Suspend(RoutineState& state, std::coroutine_handle<> leaf, WaitKind kind,
                               double seconds, const std::function<bool()>* condition) {
  state.leaf = leaf;
  if (state.stopRequested) return;
  Entry entry{&state, state.serial, kind, Time::frameCount(), 0.0, condition};
  switch (kind) {
    case WaitKind::Seconds:
      entry.deadline = Time::time() + seconds;
      break;
    case WaitKind::SecondsRealtime:
      entry.deadline = Time::realtime() + seconds;
      break;
    default:
      break;
  }
  switch (kind) {
    case WaitKind::EndOfFrame:
      endOfFrameWaits_.push_back(entry);
      break;
    case WaitKind::PhysicsStep:
      physicsWaits_.push_back(entry);
      break;
    default:
      frameWaits_.push_back(entry);
      break;
  }
}

template <class Ready>
void RoutineScheduler::Pass(std::vector<Entry>& waits, Ready ready) {
  const std::size_t count = waits.size();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const Entry entry = waits[i];                       // a copy: resuming may grow the list
    if (entry.state->serial != entry.serial) continue;  // stopped since
    bool due = false;
    try {
      due = ready(entry);
    } catch (...) {
      Log::Exception(std::current_exception());
      StopState(*entry.state);
      continue;
    }
    if (!due) {
      waits[kept++] = entry;
      continue;
    }
    Resume(*entry.state);
  }
  // Waits that began during the pass sit after `count`; they move down behind the kept ones.
  waits.erase(waits.begin() + static_cast<std::ptrdiff_t>(kept),
              waits.begin() + static_cast<std::ptrdiff_t>(count));
}

void RoutineScheduler::ResumeFrameWaits() {
  const int frame = Time::frameCount();
  const double now = Time::time() + kTimeEpsilon;
  const double realNow = Time::realtime() + kTimeEpsilon;
  Pass(frameWaits_, [&](const Entry& entry) {
    if (entry.frame >= frame) return false;  // first tested in the frame after it began
    switch (entry.kind) {
      case WaitKind::Seconds:
        return now >= entry.deadline;
      case WaitKind::SecondsRealtime:
        return realNow >= entry.deadline;
      case WaitKind::Until:
        return (*entry.condition)();
      case WaitKind::While:
        return !(*entry.condition)();
      default:
        return true;
    }
  });
}

void RoutineScheduler::ResumeEndOfFrameWaits() {
  Pass(endOfFrameWaits_, [](const Entry&) { return true; });
}

void RoutineScheduler::ResumePhysicsStepWaits() {
  Pass(physicsWaits_, [](const Entry&) { return true; });
}

}  // namespace engine::detail
