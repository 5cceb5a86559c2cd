/*
 * Runs coroutines in steps on behalf of the behaviours that own them. Start claims a slot, links
 * it into its owner's list and resumes the coroutine at once; when the coroutine waits, SuspendOn
 * leads to Suspend, which files an entry in one of three wait lists. The Resume...Waits calls pass
 * over those lists and resume whatever is due, and a routine that finishes or is stopped goes
 * through Free. A wait entry points at a slot that may since have been reused, so it counts only
 * while its serial equals the slot's.
 */
#include "routine_scheduler.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "clock_state.h"
#include "engine/core/behaviour.h"
#include "engine/core/engine_context.h"
#include "engine/core/time.h"
#include "engine/log/log.h"
#include "lifecycle.h"

namespace engine::detail {
namespace {

// Slack for deadlines against summed frame times: ten steps of 0.1 add up to 0.9999999999999999,
// which must still satisfy a deadline of 1.0.
constexpr double kTimeEpsilon = 1e-9;

}  // namespace

void SuspendOn(RoutineState& state, std::coroutine_handle<> leaf, WaitKind kind, double seconds,
               const std::function<bool()>* condition) {
  State().routines.Suspend(state, leaf, kind, seconds, condition);
}

// Changes which coroutine the next Resume enters, without filing a wait.
void SetLeaf(RoutineState& state, std::coroutine_handle<> leaf) { state.leaf = leaf; }

bool StopRequested(const RoutineState& state) { return state.stopRequested; }

RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineScheduler::Started RoutineScheduler::Start(Behaviour& owner, Routine::Handle top) {
  std::uint32_t slot = 0;
  if (_free.empty()) {
    slot = _slotCount++;
    // Slots 0 to 255 fill the first block; slot 256 shifts to block 1, which equals the block
    // count, so a second block is added.
    if ((slot >> kBlockShift) == _blocks.size()) {
      _blocks.push_back(std::make_unique<RoutineState[]>(kBlockSize));
    }
    At(slot).slot = slot;
  } else {
    slot = _free.back();
    _free.pop_back();
  }
  RoutineState& state = At(slot);
  // The counter starts at 1 and is not reset, so a reused slot gets a new serial and 0 stays the
  // mark of a free slot.
  state.serial = _nextSerial++;
  state.owner = &owner;
  state.top = top;
  state.leaf = top;
  state.running = false;
  state.stopRequested = false;
  top.promise().state = &state;
  ++owner._routineCount;
  state.previousOfOwner = kNoRoutine;
  // The new routine becomes the head of the owner's list, so linking takes no walk.
  state.nextOfOwner = owner._firstRoutine;
  if (owner._firstRoutine != kNoRoutine) At(owner._firstRoutine).previousOfOwner = slot;
  owner._firstRoutine = slot;
  // Copied before Resume because the routine may finish in its first step, and Free then zeroes
  // the serial and offers the slot for reuse.
  const Started started{slot, state.serial};
  Resume(state);
  return started;
}

bool RoutineScheduler::IsRunning(std::uint32_t slot, std::uint64_t serial) const {
  // The bound comes first, since At would otherwise index past the blocks.
  return slot < _slotCount && At(slot).serial == serial;
}

void RoutineScheduler::Stop(std::uint32_t slot, std::uint64_t serial, const Behaviour& owner) {
  if (!IsRunning(slot, serial)) return;
  RoutineState& state = At(slot);
  if (state.owner == &owner) StopState(state);
}

void RoutineScheduler::StopAll(const Behaviour& owner) {
  // From the front again after each stop: freeing a routine runs its locals' destructors, which
  // may stop or start others of the same owner.
  bool stopped = true;
  while (stopped) {
    stopped = false;
    for (std::uint32_t at = owner._firstRoutine; at != kNoRoutine; at = At(at).nextOfOwner) {
      RoutineState& state = At(at);
      // A routine that is running stays linked until it suspends. Without this skip the restarted
      // walk would find it again each time and never end.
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
  // The handle is taken out first, so the slot can be fully reset and reusable before the frame is
  // destroyed.
  Routine::Handle top = std::exchange(state.top, {});
  // This alone turns the routine's wait entries stale; Pass drops them when it reaches them.
  state.serial = 0;
  state.leaf = {};
  state.stopRequested = false;
  if (Behaviour* owner = state.owner) {
    --owner->_routineCount;
    // With no previous routine this one is the head, so the owner's own link has to move on.
    if (state.previousOfOwner != kNoRoutine) {
      At(state.previousOfOwner).nextOfOwner = state.nextOfOwner;
    } else {
      owner->_firstRoutine = state.nextOfOwner;
    }
    if (state.nextOfOwner != kNoRoutine) {
      At(state.nextOfOwner).previousOfOwner = state.previousOfOwner;
    }
  }
  state.owner = nullptr;
  state.previousOfOwner = kNoRoutine;
  state.nextOfOwner = kNoRoutine;
  _free.push_back(state.slot);
  // Last, because the locals' destructors may start or stop routines.
  DispatchScope scope;
  top.destroy();
}

void RoutineScheduler::Clear() {
  // By index: freeing runs the locals' destructors, which may start routines in new slots.
  for (std::uint32_t slot = 0; slot < _slotCount; ++slot) {
    RoutineState& state = At(slot);
    if (state.serial != 0) {
      state.running = false;
      Free(state);
    }
  }
  _frameWaits.Clear();
  _endOfFrameWaits.Clear();
  _physicsWaits.Clear();
}

void RoutineScheduler::Resume(RoutineState& state) {
  DispatchScope scope;
  state.running = true;
  // Enters the innermost coroutine and returns here at its next suspension or at the end of the
  // routine.
  state.leaf.resume();
  state.running = false;
  // Tested before done(), so a routine that stopped itself and then ended is freed just once.
  // Nothing may use the state as this routine's after Free.
  if (state.stopRequested) {
    Free(state);
    return;
  }
  if (state.top.done()) {
    // The error lives in the promise, so it is logged before Free destroys the frame.
    if (const std::exception_ptr error = state.top.promise().error) Log::Exception(error);
    Free(state);
  }
}

void RoutineScheduler::Suspend(RoutineState& state, std::coroutine_handle<> leaf, WaitKind kind,
                               double seconds, const std::function<bool()>* condition) {
  state.leaf = leaf;
  // No entry is needed: Resume frees the routine as soon as control returns to it.
  if (state.stopRequested) return;
  WaitList& list = kind == WaitKind::EndOfFrame    ? _endOfFrameWaits
                   : kind == WaitKind::PhysicsStep ? _physicsWaits
                                                   : _frameWaits;
  // Filled in where it lies: an entry built aside and copied in stalls on store forwarding.
  Entry& entry = list.Incoming().emplace_back();
  entry.state = &state;
  entry.serial = state.serial;
  entry.frame = EngineContext::Required().clocks().frame;
  entry.kind = kind;
  // The kind decides which union member is valid. A wait of 0.5 begun at time 2.0 stores the
  // deadline 2.5; kinds without a condition store the pointer too, but it is not read for them.
  switch (kind) {
    case WaitKind::Seconds:
      entry.deadline = Time::time() + seconds;
      break;
    case WaitKind::SecondsRealtime:
      entry.deadline = Time::realtime() + seconds;
      break;
    default:
      entry.condition = condition;
      break;
  }
}

template <class Ready>
void RoutineScheduler::Pass(WaitList& list, Ready ready) {
  // A resumed routine may lead back here; the nested pass does nothing, so the outer one keeps its
  // indices.
  if (list.passing) return;
  list.passing = true;
  std::vector<Entry>& waits = list.waiting;  // nothing joins it during the pass
  std::size_t kept = 0;
  // The size is read anew each round because a resumed routine may have caused Clear to empty the
  // list.
  for (std::size_t i = 0; i < waits.size(); ++i) {
    const Entry& entry = waits[i];
    if (entry.state->serial != entry.serial) continue;  // stopped since
    bool due = false;
    try {
      due = ready(entry);
    } catch (...) {
      Log::Exception(std::current_exception());
      // A condition that throws ends its routine, so it is not tested again every frame.
      StopState(*entry.state);
      continue;
    }
    if (!due) {
      // Packs kept entries to the front in order: if only the second and fourth of four are not
      // due, they move to indices 0 and 1. The write index never passes the read index.
      waits[kept++] = entry;
      continue;
    }
    Resume(*entry.state);
  }
  list.passing = false;
  waits.resize(std::min(kept, waits.size()));  // smaller only when a routine cleared the lists
  if (kept == 0) {
    // The list is empty here, so the swap hands over the new waits and leaves an empty buffer for
    // the next pass.
    waits.swap(list.began);
  } else {
    waits.insert(waits.end(), list.began.begin(), list.began.end());
    list.began.clear();
  }
}

void RoutineScheduler::ResumeFrameWaits() {
  const int frame = Time::frameCount();
  // Times are read once, so every wait in this pass is judged against the same moment.
  const double now = Time::time() + kTimeEpsilon;
  const double realNow = Time::realtime() + kTimeEpsilon;
  Pass(_frameWaits, [&](const Entry& entry) {
    // A wait begun in frame 7 is first looked at in frame 8, so even a wait of zero seconds lasts
    // until the next frame.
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
  Pass(_endOfFrameWaits, [](const Entry&) { return true; });
}

void RoutineScheduler::ResumePhysicsStepWaits() {
  // There is no frame check, so a routine can be resumed by several physics steps within one
  // frame.
  Pass(_physicsWaits, [](const Entry&) { return true; });
}

}  // namespace engine::detail
