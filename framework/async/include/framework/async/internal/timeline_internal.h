#pragma once

// One timeline: a clock of frames, scaled and unscaled time in unsigned 64-bit fixed point, and the
// entries waiting on it. Deadlines are integers, so comparisons are exact and ticks never drift.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/event/delegate.h"

namespace Zarn::Core::Asyncs::Internal {

enum class TimeMode : int { None = 0, Scaled = 1, Unscaled = 2, Frames = 3 };

struct CurrentTime {
  static constexpr std::uint64_t timeResolution = 65535;  // units per second

  CurrentTime() = default;
  CurrentTime(std::uint64_t scaled, std::uint64_t unscaled, std::uint64_t frames)
      : frame(frames), time(scaled), unscaledTime(unscaled) {}

  std::uint64_t GetTime(TimeMode mode) const;
  friend CurrentTime operator+(const CurrentTime& a, const CurrentTime& b) {
    return CurrentTime(a.time + b.time, a.unscaledTime + b.unscaledTime, a.frame + b.frame);
  }
  // Seconds to units, in single precision, halves to even; a negative count keeps its bits. NaN
  // gives 0; values beyond the 64-bit range saturate.
  static std::uint64_t FromSeconds(float seconds);

  std::uint64_t frame = 0;
  std::uint64_t time = 0;
  std::uint64_t unscaledTime = 0;
};

struct TimelineEntryState {
  TimelineEntryState() = default;
  TimelineEntryState(CurrentTime startTime, std::uint64_t wait)
      : start(startTime), delay(wait), expire(startTime + CurrentTime(wait, wait, wait)) {}

  CurrentTime start;
  std::uint64_t delay = 0;
  CurrentTime expire;
};

class TimelineEntry {
 public:
  TimelineEntry(TimeMode entryMode, TimelineEntryState entryState)
      : mode(entryMode), _state(entryState) {}
  virtual ~TimelineEntry() = default;
  TimelineEntry(const TimelineEntry&) = delete;
  TimelineEntry& operator=(const TimelineEntry&) = delete;

  void Invoke() {
    OnInvoke();
    invoked = true;
  }
  void Cancel() { cancelled = true; }
  bool IsExpired(const CurrentTime& now) const;
  const TimelineEntryState& state() const { return _state; }

  bool invoked = false;
  bool cancelled = false;
  TimeMode mode;

 protected:
  virtual void OnInvoke() = 0;

 private:
  TimelineEntryState _state;
};

class TimelineEntryVoid final : public TimelineEntry {
 public:
  TimelineEntryVoid(TimeMode entryMode, TimelineEntryState entryState,
                    engine::Delegate<void()> action)
      : TimelineEntry(entryMode, entryState), _action(std::move(action)) {}

 private:
  void OnInvoke() override {
    if (_action) _action();
  }
  engine::Delegate<void()> _action;
};

template <class T>
class TimelineEntryArgs final : public TimelineEntry {
 public:
  TimelineEntryArgs(TimeMode entryMode, TimelineEntryState entryState,
                    engine::Delegate<void(T)> action, T args)
      : TimelineEntry(entryMode, entryState), _action(std::move(action)), _args(std::move(args)) {}

 private:
  void OnInvoke() override {
    if (_action) _action(_args);
  }
  engine::Delegate<void(T)> _action;
  T _args;
};

class TimelineInternal {
 public:
  using EntryPtr = std::shared_ptr<TimelineEntry>;

  // Waits are clamped at zero: a negative delay or frame count is due at the next tick.
  EntryPtr Post(long long frames, engine::Delegate<void()> action);
  EntryPtr Post(float delay, engine::Delegate<void()> action, bool unscaled);
  template <class T>
  EntryPtr Post(long long frames, engine::Delegate<void(T)> action, T arg) {
    return Append(std::make_shared<TimelineEntryArgs<T>>(TimeMode::Frames, StateFor(frames),
                                                         std::move(action), std::move(arg)));
  }
  template <class T>
  EntryPtr Post(float delay, engine::Delegate<void(T)> action, T arg, bool unscaled) {
    return Append(std::make_shared<TimelineEntryArgs<T>>(GetTimeMode(unscaled), StateFor(delay),
                                                         std::move(action), std::move(arg)));
  }

  static TimeMode GetTimeMode(bool unscaled) {
    return unscaled ? TimeMode::Unscaled : TimeMode::Scaled;
  }
  void Restart();
  // Advances the clock, then runs the due entries among those present when the tick began, from
  // the last posted down. A due entry leaves the list before it runs, so one that throws does not
  // run again; the exception ends the tick and the entries below it wait for the next one.
  void Update(const CurrentTime& delta);

  const CurrentTime& time() const { return _time; }
  std::size_t EntryCount() const { return _entries.size(); }

 private:
  TimelineEntryState StateFor(long long frames) const;
  TimelineEntryState StateFor(float delay) const;
  EntryPtr Append(EntryPtr entry);

  CurrentTime _time;
  std::vector<EntryPtr> _entries;
};

}  // namespace Zarn::Core::Asyncs::Internal
