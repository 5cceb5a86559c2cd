#pragma once

// One timeline: a clock of frames, scaled and unscaled time in unsigned 64-bit fixed point, and the
// entries waiting on it. Deadlines are integers, so comparisons are exact and ticks never drift.

#include <cstdint>
#include <memory>
#include <utility>

#include "engine/core/event/delegate.h"

namespace Zarn::Core::Asyncs {
class TimelineFrameWait;
}

namespace Zarn::Core::Asyncs::Internal {

enum class TimeMode : std::uint8_t { None = 0, Scaled = 1, Unscaled = 2, Frames = 3 };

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

class TimelineInternal;

// The links of a timeline's list, in posting order.
struct TimelineLinks {
  TimelineLinks* prev = nullptr;
  TimelineLinks* next = nullptr;
};

// What a timeline lists: a posted entry, or the wait of a method suspended on it.
class TimelineNode : private TimelineLinks {
 public:
  TimelineNode& operator=(const TimelineNode&) = delete;

  // Due when the clock's counter of the mode has reached the deadline; always for any other mode.
  bool IsDue(const CurrentTime& now) const {
    if (_mode != TimeMode::Scaled && _mode != TimeMode::Unscaled && _mode != TimeMode::Frames)
      return true;
    return now.GetTime(_mode) >= _deadline;
  }

 protected:
  enum class Kind : std::uint8_t { Entry, FrameWait };
  TimelineNode(Kind kind, TimeMode mode, std::uint64_t deadline,
               TimelineInternal* timeline = nullptr) noexcept
      : _deadline(deadline), _timeline(timeline), _mode(mode), _kind(kind) {}
  TimelineNode(const TimelineNode&) = delete;
  ~TimelineNode() = default;

  TimelineInternal* timeline() const noexcept { return _timeline; }
  bool listed() const noexcept { return _listed; }
  TimeMode mode() const noexcept { return _mode; }
  std::uint64_t deadline() const noexcept { return _deadline; }
  // A byte of the node for the kind of node to use.
  std::uint8_t flags() const noexcept { return _flags; }
  void SetFlags(std::uint8_t flags) noexcept { _flags = flags; }

 private:
  friend class TimelineInternal;

  std::uint64_t _deadline;
  TimelineInternal* _timeline;  // the one it is (or is to be) listed on
  TimeMode _mode;
  Kind _kind;
  bool _listed = false;
  std::uint8_t _flags = 0;
};

class TimelineEntry : public TimelineNode {
 public:
  TimelineEntry(TimeMode entryMode, TimelineEntryState entryState)
      : TimelineNode(Kind::Entry, entryMode, entryState.expire.GetTime(entryMode)),
        mode(entryMode),
        _state(entryState) {}
  virtual ~TimelineEntry() = default;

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
  friend class TimelineInternal;

  TimelineEntryState _state;
  std::shared_ptr<TimelineEntry> _self;  // the timeline's hold while the entry is listed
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

  TimelineInternal() = default;
  TimelineInternal(const TimelineInternal&) = delete;
  TimelineInternal& operator=(const TimelineInternal&) = delete;
  // Drops its entries; the methods waiting on it can no longer be resumed through it.
  ~TimelineInternal() { Clear(); }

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
  // The same with the entry's state worked out already (a wait made earlier in the tick).
  template <class T>
  EntryPtr Post(TimeMode mode, TimelineEntryState state, engine::Delegate<void(T)> action, T arg) {
    return Append(
        std::make_shared<TimelineEntryArgs<T>>(mode, state, std::move(action), std::move(arg)));
  }

  // The state of an entry posted now.
  TimelineEntryState StateFor(long long frames) const;
  TimelineEntryState StateFor(float delay) const;

  static TimeMode GetTimeMode(bool unscaled) {
    return unscaled ? TimeMode::Unscaled : TimeMode::Scaled;
  }
  void Restart();
  // Advances the clock, then runs the due entries among those present when the tick began, from
  // the last posted down. A due entry leaves the list before it runs, so one that throws does not
  // run again; the exception ends the tick and the entries below it wait for the next one. An
  // entry leaves in constant time, so a tick costs one visit per entry.
  void Update(const CurrentTime& delta);

  const CurrentTime& time() const { return _time; }
  std::size_t EntryCount() const { return _live; }

  // A method waits on the timeline (TimelineFrameWait), or no longer does.
  void AddWait(TimelineFrameWait& wait);
  void RemoveWait(TimelineFrameWait& wait) noexcept;

 private:
  // Where a tick in progress is: the next entry it visits. An entry that leaves moves it on.
  struct Walk {
    TimelineLinks* next;
    Walk* outer;
  };

  EntryPtr Append(EntryPtr entry);
  void Append(TimelineNode& node) noexcept;
  void Detach(TimelineNode& node) noexcept;
  void Clear() noexcept;

  CurrentTime _time;
  TimelineLinks _list{&_list, &_list};  // the entries in the order posted, the last one before it
  std::size_t _live = 0;
  Walk* _walks = nullptr;  // ticks in progress, innermost first
};

}  // namespace Zarn::Core::Asyncs::Internal
