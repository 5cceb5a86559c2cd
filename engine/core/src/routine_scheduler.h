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

  std::size_t runningCount() const { return _slotCount - _free.size(); }

 private:
  // One wait of one routine. A timed wait keeps its deadline and a conditional one its
  // condition, so a wait that is not due is told without touching the routine.
  struct Entry {
    RoutineState* state;
    std::uint64_t serial;  // the routine's: another routine in the same slot leaves it stale
    union {
      double deadline;                         // Seconds, SecondsRealtime
      const std::function<bool()>* condition;  // Until, While (lives in the routine's frame)
    };
    int frame;  // frame in which the wait began
    WaitKind kind;
  };

  // The waits of one kind of resume point, in the order they began. Waits that begin while the
  // list is passed go to `began` and join behind the ones the pass kept; when the pass kept none
  // (every routine resumed, the steady state of frame waits) the two buffers just swap.
  struct WaitList {
    std::vector<Entry> waiting;
    std::vector<Entry> began;
    bool passing = false;
    std::vector<Entry>& Incoming() { return passing ? began : waiting; }
    void Clear() {
      waiting.clear();
      began.clear();
    }
  };

  // States live in blocks of kBlockSize, so their addresses stay put while routines start and
  // the states of routines started together lie together.
  static constexpr std::uint32_t kBlockShift = 8;
  static constexpr std::uint32_t kBlockSize = 1u << kBlockShift;
  RoutineState& At(std::uint32_t slot) const {
    return _blocks[slot >> kBlockShift][slot & (kBlockSize - 1)];
  }

  void Resume(RoutineState& state);
  void StopState(RoutineState& state);
  void Free(RoutineState& state);
  // Resumes the waits present when the pass began for which `ready` holds; keeps the others.
  template <class Ready>
  void Pass(WaitList& list, Ready ready);

  std::vector<std::unique_ptr<RoutineState[]>> _blocks;
  std::uint32_t _slotCount = 0;
  std::vector<std::uint32_t> _free;
  std::uint64_t _nextSerial = 1;
  WaitList _frameWaits;
  WaitList _endOfFrameWaits;
  WaitList _physicsWaits;
};

}  // namespace engine::detail
