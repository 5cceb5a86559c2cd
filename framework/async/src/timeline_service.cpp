#include "framework/async/timeline_service.h"

#include <string>

#include "engine/core/time.h"

namespace Zarn::Core::Asyncs {

ActionToken TimelineService::Post(TimeLineUpdateMode mode, engine::Delegate<void()> action) {
  return ActionToken(TimelineFor(mode).Post(0LL, std::move(action)));
}

Internal::TimelineInternal& TimelineService::TimelineFor(TimeLineUpdateMode mode) {
  switch (mode) {
    case TimeLineUpdateMode::Default:
      return timelineUpdate_;
    case TimeLineUpdateMode::Fixed:
      return timelineFixed_;
    case TimeLineUpdateMode::Late:
      return timelineLate_;
  }
  throw std::out_of_range("mode: " + std::to_string(static_cast<int>(mode)) +
                          " is not a TimeLineUpdateMode");
}

Internal::CurrentTime TimelineService::FrameDelta() {
  using Internal::CurrentTime;
  return CurrentTime(
      CurrentTime::FromSeconds(static_cast<float>(engine::Time::deltaTime())),
      CurrentTime::FromSeconds(static_cast<float>(engine::Time::unscaledDeltaTime())), 1);
}

void TimelineService::Awake() {
  timelineUpdate_.Restart();
  timelineLate_.Restart();
  timelineFixed_.Restart();
}

void TimelineService::Update() { timelineUpdate_.Update(FrameDelta()); }
void TimelineService::AfterUpdate() { timelineLate_.Update(FrameDelta()); }
void TimelineService::PhysicsStep() { timelineFixed_.Update(FrameDelta()); }

}  // namespace Zarn::Core::Asyncs
