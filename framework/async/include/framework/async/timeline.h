#pragma once

// The global timeline: timed waits for flows and callbacks posted to the next update, after-frame
// update or physics step. It lives in one persistent scene object named "GlobalTimeline", made on
// first use. Waits complete at the earliest at the next tick of their timeline, never inside the
// call that made them.

#include <string_view>
#include <utility>

#include "engine/core/event/delegate.h"
#include "framework/async/promise.h"
#include "framework/async/promise_completion_source.h"
#include "framework/async/timeline_service.h"

namespace Zarn::Core::Asyncs {

class Timeline {
 public:
  static constexpr std::string_view sceneObjectName = "GlobalTimeline";

  // Scaled (or unscaled) seconds on the per-frame timeline.
  static Promise<> Delay(float seconds);
  static Promise<> Delay(float seconds, bool unscaled);
  static Promise<> SkipFrame();
  static Promise<> SkipFrames(int frames);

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
