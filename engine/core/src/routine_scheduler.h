#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/routine.h"

namespace engine {
class Behaviour;
}

namespace engine::detail {

inline constexpr std::uint32_t kNoRoutine = 0xFFFFFFFFu;

// One started routine. Slots are reused; the serial tells a routine from a later one in the
// same slot, so stale handles and wait entries are recognised.
struct RoutineState {
  std::uint32_t slot = 0;
  std::uint64_t serial = 0;  // 0 while the slot is free
  Behaviour* owner = nullptr;
  Routine::Handle top;
  std::coroutine_handle<> leaf;  // the innermost coroutine, the one to resume
  bool running = false;
  bool stopRequested = false;  // stopped from inside itself: freed once it suspends
  // The owner's routines form a list through their slots, so stopping them all touches only them.
  std::uint32_t previousOfOwner = kNoRoutine;
  std::uint32_t nextOfOwner = kNoRoutine;
};

// Owns every running routine's frame and the lists of what they wait for. Wait lists are kept
// between frames, so steady-state resumption allocates nothing.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  struct Started {
    std::uint32_t slot;
    std::uint64_t serial;
  };
  Started Start(Behaviour& owner, Routine::Handle top);
  bool IsRunning(std::uint32_t slot, std::uint64_t serial) const;
  void Stop(std::uint32_t slot, std::uint64_t serial, const Behaviour& owner);
  void StopAll(const Behaviour& owner);
  // Destroys every routine frame.
  void Clear();

  void Suspend(RoutineState& state, std::coroutine_handle<> leaf, WaitKind kind, double seconds,
               const std::function<bool()>* condition);

  void ResumeFrameWaits();
  void ResumeEndOfFrameWaits();
  void ResumePhysicsStepWaits();

  std::size_t runningCount() const { return _slots.size() - _free.size(); }

 private:
  struct Entry {
    RoutineState* state;
    std::uint64_t serial;
    WaitKind kind;
    int frame;  // frame in which the wait began
    double deadline;
    const std::function<bool()>* condition;
  };

  void Resume(RoutineState& state);
  void StopState(RoutineState& state);
  void Free(RoutineState& state);
  // Resumes the entries present when the pass began for which `ready` holds; keeps the others.
  template <class Ready>
  void Pass(std::vector<Entry>& waits, Ready ready);

  std::vector<std::unique_ptr<RoutineState>> _slots;
  std::vector<std::uint32_t> _free;
  std::uint64_t _nextSerial = 1;
  std::vector<Entry> _frameWaits;
  std::vector<Entry> _endOfFrameWaits;
  std::vector<Entry> _physicsWaits;
};

}  // namespace engine::detail
