#pragma once

// The global timeline: timed waits for flows and callbacks posted to the next update, after-frame
// update or physics step. It lives in one persistent scene object named "GlobalTimeline", made on
// first use. Waits complete at the earliest at the next tick of their timeline, never inside the
// call that made them.
//
// Delay, SkipFrame and SkipFrames give a TimelineWait. Awaited in a method returning a promise, the
// method waits on the per-frame timeline itself: one entry in its frame, and nothing made per
// frame. Anywhere else it becomes the Promise<> the timeline completes at the same tick.

#include <coroutine>
#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/core/event/delegate.h"
#include "framework/async/async_interfaces.h"
#include "framework/async/internal/frame_registry.h"
#include "framework/async/internal/timeline_internal.h"
#include "framework/async/promise.h"
#include "framework/async/promise_completion_source.h"
#include "framework/async/timeline_service.h"

namespace Zarn::Core::Asyncs {

// The wait of a method on the timeline, living in the method's frame: one entry of the timeline
// that resumes the method when it is due. Terminating the method's promise only marks it: when
// due it resumes nothing, and the method, which then can no longer be resumed, is collected.
class TimelineFrameWait final : public Internal::TimelineNode, public ITerminatePromiseListener {
 public:
  TimelineFrameWait(Internal::TimelineInternal& timeline, Internal::TimeMode mode,
                    std::uint64_t deadline, Internal::FrameRecord& frame) noexcept
      : TimelineNode(Kind::FrameWait, mode, deadline, &timeline), _frame(&frame) {}
  TimelineFrameWait(const TimelineFrameWait&) = delete;
  TimelineFrameWait& operator=(const TimelineFrameWait&) = delete;
  // Off its timeline if the frame goes while it waits.
  ~TimelineFrameWait() override;

  bool await_ready() const noexcept { return false; }  // never complete inside the call
  void await_suspend(std::coroutine_handle<> self);
  void await_resume() const noexcept {}

  bool IsCompleted() const override { return (flags() & kDue) != 0; }
  void OnTerminatePromise() override { SetFlags(flags() | kTerminated); }

 private:
  friend class Internal::TimelineInternal;
  static constexpr std::uint8_t kDue = 1;
  static constexpr std::uint8_t kTerminated = 2;

  // The timeline's side: the wait is due, or the timeline let go of it.
  void Due();
  void Dropped() noexcept;

  Internal::FrameRecord* _frame;
};

// A wait on the per-frame timeline. It starts when it is awaited or becomes a promise, which is
// where it is made: `co_await Timeline::Delay(1.0f);` or `const Promise<> wait = Timeline::...`.
// Awaited in a method returning a promise, the method waits on the timeline itself
// (TimelineFrameWait); anywhere else it becomes the Promise<> that the timeline completes at the
// tick it is due (through a completion source the timeline holds until then).
class TimelineWait {
 public:
  // The method's side (FrameAwaitable).
  TimelineFrameWait AwaitIn(Internal::FrameRecord& frame) const {
    return TimelineFrameWait(*_timeline, _mode, State().expire.GetTime(_mode), frame);
  }
  operator Promise<>() const;  // NOLINT: a wait reads as the promise it stands for

 private:
  friend class Timeline;
  TimelineWait(Internal::TimelineInternal& timeline, int frames) noexcept
      : _timeline(&timeline), _frames(frames), _mode(Internal::TimeMode::Frames) {}
  TimelineWait(Internal::TimelineInternal& timeline, float seconds, bool unscaled) noexcept
      : _timeline(&timeline),
        _seconds(seconds),
        _mode(Internal::TimelineInternal::GetTimeMode(unscaled)) {}

  // The state of an entry of this wait posted now.
  Internal::TimelineEntryState State() const {
    return _mode == Internal::TimeMode::Frames
               ? _timeline->StateFor(static_cast<long long>(_frames))
               : _timeline->StateFor(_seconds);
  }

  // Small: it is kept in the frame of a method that awaits it, beside its awaiter.
  Internal::TimelineInternal* _timeline;
  union {
    int _frames;
    float _seconds;
  };
  Internal::TimeMode _mode;
};

class Timeline {
 public:
  static constexpr std::string_view sceneObjectName = "GlobalTimeline";

  // Scaled (or unscaled) seconds on the per-frame timeline.
  static TimelineWait Delay(float seconds);
  static TimelineWait Delay(float seconds, bool unscaled);
  static TimelineWait SkipFrame();
  static TimelineWait SkipFrames(int frames);

  static void Post(TimeLineUpdateMode mode, engine::Delegate<void()> action) {
    Service().Post(mode, std::move(action));
  }
  template <class T>
  static void Post(TimeLineUpdateMode mode, engine::Delegate<void(T)> action, T args) {
    Service().Post<T>(mode, std::move(action), std::move(args));
  }
  template <class T>
  static void PostDelayed(float seconds, engine::Delegate<void(T)> action, T args,
                          bool unscaled = false) {
    Service().Post<T>(seconds, std::move(action), std::move(args), unscaled);
  }
  template <class T>
  static void PostDelayed(int frames, engine::Delegate<void(T)> action, T args) {
    Service().Post<T>(static_cast<long long>(frames), std::move(action), std::move(args));
  }

  // The service, made with its object on first use (and again if the engine's world was reset).
  static TimelineService& Service();

 private:
  static TimelineService& TimelineServiceConstructor();
};

class TimelineServiceAsyncExtension {
 public:
  static Promise<> Delay(TimelineService& timelineService, float time, bool unscaled);
  static Promise<> SkipFrames(TimelineService& timelineService, int frames);

 private:
  friend class TimelineWait;
  static void DelayedAction(PromiseCompletionSource<> completionSource);
};

// Declared for callers that want a time/delta pair; the timeline itself does not use them.
struct TimelineEventArgs {
  TimelineEventArgs(float timeValue, float deltaValue) : time(timeValue), dt(deltaValue) {}
  float time;
  float dt;
};
using TimelineEvent = engine::Delegate<void(TimelineEventArgs)>;

}  // namespace Zarn::Core::Asyncs
