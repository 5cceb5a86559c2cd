#pragma once

// Engine routines: step functions written as C++20 coroutines, started on a Behaviour and resumed
// by the main loop when what they wait for has happened.
//
//   Routine Blink(int times) {
//     for (int i = 0; i < times; ++i) {
//       co_await Wait::Seconds(0.5);
//       Toggle();
//     }
//   }
//   StartRoutine(Blink(3));
//
// Resume points: frame, seconds, real-time seconds, Until/While and operations after the Update
// phase, first tested in the frame after the one in which the wait began (never inside the call
// that began it); end of frame at the end of the frame; physics steps after the next fixed step.
// A routine stops, its frame destroyed so its locals unwind, when its owner's object is
// deactivated or destroyed, or through StopRoutine; disabling only the component does not stop it.
// An exception escaping a routine goes to the unhandled-exception log and ends the routine.
//
// A routine can await only the engine waits below, another Routine, and operations (anything with
// isDone()); anything else, a framework promise among them, does not compile. GCC 12: keep each
// co_await a whole statement and take coroutine parameters by value.

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

namespace Wait {
struct NextFrameWait {};
struct EndOfFrameWait {};
struct PhysicsStepWait {};
struct SecondsWait {
  double seconds;
};
struct SecondsRealtimeWait {
  double seconds;
};
struct UntilWait {
  std::function<bool()> condition;
};
struct WhileWait {
  std::function<bool()> condition;
};

inline NextFrameWait NextFrame() { return {}; }
// Scaled seconds: a time scale of 0 holds the routine.
inline SecondsWait Seconds(double seconds) { return {seconds}; }
inline SecondsRealtimeWait SecondsRealtime(double seconds) { return {seconds}; }
// Resumes in the first frame in which the condition holds (first tested in the next frame).
inline UntilWait Until(std::function<bool()> condition) { return {std::move(condition)}; }
inline WhileWait While(std::function<bool()> condition) { return {std::move(condition)}; }
inline EndOfFrameWait EndOfFrame() { return {}; }
inline PhysicsStepWait PhysicsStep() { return {}; }
}  // namespace Wait

// An asynchronous operation a routine can wait for: asset loads, scene loads, web requests.
template <class T>
concept AsyncOperation = requires(const T& operation) {
  { operation.isDone() } -> std::convertible_to<bool>;
}
|| requires(const T& operation) {
  { operation.IsDone() } -> std::convertible_to<bool>;
};

namespace detail {

struct RoutineState;

enum class WaitKind : std::uint8_t {
  NextFrame,
  Seconds,
  SecondsRealtime,
  Until,
  While,
  EndOfFrame,
  PhysicsStep
};

// The routine's innermost coroutine suspends on a wait; the scheduler resumes it.
void SuspendOn(RoutineState& state, std::coroutine_handle<> leaf, WaitKind kind, double seconds,
               const std::function<bool()>* condition);
void SetLeaf(RoutineState& state, std::coroutine_handle<> leaf);
bool StopRequested(const RoutineState& state);

template <class Operation>
bool OperationDone(const Operation& operation) {
  if constexpr (requires { operation.isDone(); }) {
    return static_cast<bool>(operation.isDone());
  } else {
    return static_cast<bool>(operation.IsDone());
  }
}

}  // namespace detail

namespace detail {
struct RoutineWaitAwaiter;
struct RoutineConditionAwaiter;
struct RoutineChildAwaiter;
struct RoutineFinalAwaiter;
}  // namespace detail

class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Destroy();
      _handle = std::exchange(other._handle, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Destroy(); }

 private:
  friend class Behaviour;
  friend struct detail::RoutineChildAwaiter;

  explicit Routine(Handle handle) : _handle(handle) {}
  void Destroy() {
    if (_handle) std::exchange(_handle, {}).destroy();
  }
  Handle Release() { return std::exchange(_handle, {}); }

  Handle _handle;
};

namespace detail {

// Suspends the routine on a wait and hands its resumption to the scheduler. It lives in the
// routine's frame while suspended, so the frame holds a condition only where one is awaited.
struct RoutineWaitAwaiter {
  explicit RoutineWaitAwaiter(WaitKind waitKind, double waitSeconds = 0.0)
      : kind(waitKind), seconds(waitSeconds) {}
  WaitKind kind;
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle);
  void await_resume() const noexcept {}
};

// Until, While and operations: the scheduler tests the condition each frame.
struct RoutineConditionAwaiter {
  RoutineConditionAwaiter(WaitKind waitKind, std::function<bool()> waitCondition)
      : kind(waitKind), condition(std::move(waitCondition)) {}
  WaitKind kind;
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle);
  void await_resume() const noexcept {}
};

// Starts a nested routine at once and resumes the caller when it ends.
struct RoutineChildAwaiter {
  Routine child;
  bool await_ready() const noexcept { return !child._handle || child._handle.done(); }
  std::coroutine_handle<> await_suspend(Routine::Handle parent);
  void await_resume() const;
};

struct RoutineFinalAwaiter {
  bool await_ready() const noexcept { return false; }
  std::coroutine_handle<> await_suspend(Routine::Handle finished) noexcept;
  void await_resume() const noexcept {}
};

}  // namespace detail

struct Routine::promise_type {
  detail::RoutineState* state = nullptr;
  std::coroutine_handle<> continuation;  // the awaiting routine, for a nested one
  std::exception_ptr error;

  Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
  // Suspended until StartRoutine (or the awaiting routine) starts it.
  std::suspend_always initial_suspend() const noexcept { return {}; }
  detail::RoutineFinalAwaiter final_suspend() const noexcept { return {}; }
  void return_void() const noexcept {}
  void unhandled_exception() { error = std::current_exception(); }

  using Awaiter = detail::RoutineWaitAwaiter;
  using ConditionAwaiter = detail::RoutineConditionAwaiter;
  using Kind = detail::WaitKind;
  Awaiter await_transform(Wait::NextFrameWait) const { return Awaiter(Kind::NextFrame); }
  Awaiter await_transform(Wait::EndOfFrameWait) const { return Awaiter(Kind::EndOfFrame); }
  Awaiter await_transform(Wait::PhysicsStepWait) const { return Awaiter(Kind::PhysicsStep); }
  Awaiter await_transform(Wait::SecondsWait wait) const {
    return Awaiter(Kind::Seconds, wait.seconds);
  }
  Awaiter await_transform(Wait::SecondsRealtimeWait wait) const {
    return Awaiter(Kind::SecondsRealtime, wait.seconds);
  }
  ConditionAwaiter await_transform(Wait::UntilWait wait) const {
    return ConditionAwaiter(Kind::Until, std::move(wait.condition));
  }
  ConditionAwaiter await_transform(Wait::WhileWait wait) const {
    return ConditionAwaiter(Kind::While, std::move(wait.condition));
  }
  detail::RoutineChildAwaiter await_transform(Routine&& child) const { return {std::move(child)}; }

  // An operation awaited by name is watched in place; a temporary is kept alive here.
  template <AsyncOperation Operation>
  ConditionAwaiter await_transform(Operation&& operation) const {
    using Plain = std::remove_cvref_t<Operation>;
    if constexpr (std::is_lvalue_reference_v<Operation>) {
      const Plain* watched = &operation;
      return ConditionAwaiter(Kind::Until, [watched] { return detail::OperationDone(*watched); });
    } else {
      auto kept = std::make_shared<Plain>(std::forward<Operation>(operation));
      return ConditionAwaiter(Kind::Until, [kept] { return detail::OperationDone(*kept); });
    }
  }

  // Anything else cannot be awaited in a routine: routines test flags, they never await
  // promises or tasks.
  template <class Other>
  void await_transform(Other&&) const = delete;
};

namespace detail {

inline void RoutineWaitAwaiter::await_suspend(Routine::Handle handle) {
  SuspendOn(*handle.promise().state, handle, kind, seconds, nullptr);
}

inline void RoutineConditionAwaiter::await_suspend(Routine::Handle handle) {
  SuspendOn(*handle.promise().state, handle, kind, 0.0, &condition);
}

inline std::coroutine_handle<> RoutineChildAwaiter::await_suspend(Routine::Handle parent) {
  RoutineState& state = *parent.promise().state;
  if (StopRequested(state)) return std::noop_coroutine();
  auto& promise = child._handle.promise();
  promise.state = &state;
  promise.continuation = parent;
  SetLeaf(state, child._handle);
  return child._handle;
}

inline void RoutineChildAwaiter::await_resume() const {
  if (child._handle && child._handle.promise().error) {
    std::rethrow_exception(child._handle.promise().error);
  }
}

inline std::coroutine_handle<> RoutineFinalAwaiter::await_suspend(
    Routine::Handle finished) noexcept {
  auto& promise = finished.promise();
  if (promise.continuation && !StopRequested(*promise.state)) {
    SetLeaf(*promise.state, promise.continuation);
    return promise.continuation;
  }
  return std::noop_coroutine();
}

}  // namespace detail

// Names a started routine. It stays valid after the routine ends; isRunning() then says false.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  bool isRunning() const;
  friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;

 private:
  friend class Behaviour;
  RoutineHandle(std::uint32_t slot, std::uint64_t serial) : _slot(slot), _serial(serial) {}
  std::uint32_t _slot = 0;
  std::uint64_t _serial = 0;  // 0: no routine
};

}  // namespace engine
