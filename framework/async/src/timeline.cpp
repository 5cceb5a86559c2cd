/*
 * Offers waits in seconds or frames, placed on the update timeline of a service that is created on
 * first use and remembered in the engine context. A wait turned into a promise goes through a
 * completion source: the source is posted with a shared callback, and the callback completes it
 * when the entry comes due.
 */
#include "framework/async/timeline.h"

#include <string>

#include "engine/core/engine_context.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace Zarn::Core::Asyncs {
TimelineService& Timeline::Service() {
  // A reference into the engine's state, so the assignment below is what later calls find. An
  // empty holder leads to a new service.
  engine::Ref<TimelineService>& holder =
      engine::EngineContext::Required().Get<Internal::TimelineState>().service;
  if (TimelineService* service = holder.get()) return *service;
  TimelineService& made = TimelineServiceConstructor();
  holder = &made;
  return made;
}

TimelineService& Timeline::TimelineServiceConstructor() {
  engine::SceneObject& object = engine::SceneObject::Create(std::string(sceneObjectName));
  engine::MarkPersistent(object);
  return object.AddComponent<TimelineService>();
}

TimelineWait Timeline::Delay(float seconds) { return Delay(seconds, false); }

TimelineWait Timeline::Delay(float seconds, bool unscaled) {
  return TimelineWait(Service()._timelineUpdate, seconds, unscaled);
}

TimelineWait Timeline::SkipFrame() { return SkipFrames(1); }

TimelineWait Timeline::SkipFrames(int frames) {
  return TimelineWait(Service()._timelineUpdate, frames);
}

// Each conversion posts an entry of its own, so converting the same wait twice gives two
// independent promises.
TimelineWait::operator Promise<>() const {
  PromiseCompletionSource<> source;
  _timeline->Post<PromiseCompletionSource<>>(
      _mode, State(), engine::Bind(&TimelineServiceAsyncExtension::DelayedAction), source);
  return source.promise();
}

Promise<> TimelineServiceAsyncExtension::Delay(TimelineService& timelineService, float time,
                                               bool unscaled) {
  PromiseCompletionSource<> source;
  // The source travels with the entry as the callback's argument, so one static function serves
  // every delay.
  timelineService.Post<PromiseCompletionSource<>>(time, engine::Bind(&DelayedAction), source,
                                                  unscaled);
  return source.promise();
}

Promise<> TimelineServiceAsyncExtension::SkipFrames(TimelineService& timelineService, int frames) {
  PromiseCompletionSource<> source;
  // An int converts to float as readily as to long long; the cast picks the overload that counts
  // frames.
  timelineService.Post<PromiseCompletionSource<>>(static_cast<long long>(frames),
                                                  engine::Bind(&DelayedAction), source);
  return source.promise();
}

void TimelineServiceAsyncExtension::DelayedAction(PromiseCompletionSource<> completionSource) {
  completionSource.SetResult();  // ignored when the waiting flow was terminated
}

}  // namespace Zarn::Core::Asyncs
