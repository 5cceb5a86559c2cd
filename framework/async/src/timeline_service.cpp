/*
 * Keeps three timelines, for the update, late and physics steps, and advances each from its own
 * engine callback. Posting by mode chooses the timeline, and Awake resets all three.
 */
#include "framework/async/timeline_service.h"

#include <string>

#include "engine/core/time.h"

namespace Zarn::Core::Asyncs {

ActionToken TimelineService::Post(TimeLineUpdateMode mode, engine::Delegate<void()> action) {
  // Zero frames makes the action due at the chosen timeline's next pass, not inside this call.
  return ActionToken(TimelineFor(mode).Post(0LL, std::move(action)));
}

Internal::TimelineInternal& TimelineService::TimelineFor(TimeLineUpdateMode mode) {
  switch (mode) {
    case TimeLineUpdateMode::Default:
      return _timelineUpdate;
    case TimeLineUpdateMode::Fixed:
      return _timelineFixed;
    case TimeLineUpdateMode::Late:
      return _timelineLate;
  }
  // Reached when the value is none of the enumerators, as after a cast from an arbitrary integer.
  throw std::out_of_range("mode: " + std::to_string(static_cast<int>(mode)) +
                          " is not a TimeLineUpdateMode");
}

Internal::CurrentTime TimelineService::FrameDelta() {
  using Internal::CurrentTime;
  // The last argument adds one frame per pass, so frame waits count the passes of their own
  // timeline.
  return CurrentTime(
      CurrentTime::FromSeconds(static_cast<float>(engine::Time::deltaTime())),
      CurrentTime::FromSeconds(static_cast<float>(engine::Time::unscaledDeltaTime())), 1);
}

// Restart also empties the lists, so entries posted earlier are dropped.
void TimelineService::Awake() {
  _timelineUpdate.Restart();
  _timelineLate.Restart();
  _timelineFixed.Restart();
}

void TimelineService::Update() { _timelineUpdate.Update(FrameDelta()); }
void TimelineService::AfterUpdate() { _timelineLate.Update(FrameDelta()); }
void TimelineService::PhysicsStep() { _timelineFixed.Update(FrameDelta()); }

}  // namespace Zarn::Core::Asyncs
