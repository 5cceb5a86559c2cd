#pragma once

// The component of the "GlobalTimeline" object: three timelines ticked by the engine, every frame,
// after every frame and every physics step. Each Post returns the ActionToken of its entry.

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/event/delegate.h"
#include "framework/async/internal/timeline_internal.h"

namespace Zarn::Core::Asyncs {

enum class TimeLineUpdateMode : int { Default = 0, Fixed = 1, Late = 2 };

class ActionToken {
 public:
  explicit ActionToken(std::shared_ptr<Internal::TimelineEntry> entry) : _entry(std::move(entry)) {}
  bool invoked() const { return _entry->invoked; }
  bool cancelled() const { return _entry->cancelled; }
  // The entry never runs, and leaves its timeline at the next tick.
  void Cancel() const { _entry->Cancel(); }

 private:
  std::shared_ptr<Internal::TimelineEntry> _entry;
};

class TimelineService : public engine::Behaviour {
  ENGINE_COMPONENT(TimelineService, "Zarn.Core.Asyncs.TimelineService");

 public:
  // Frames, 0 frames, on the timeline `mode` names; throws std::out_of_range naming "mode".
  ActionToken Post(TimeLineUpdateMode mode, engine::Delegate<void()> action);
  template <class T>
  ActionToken Post(TimeLineUpdateMode mode, engine::Delegate<void(T)> action, T args) {
    return ActionToken(TimelineFor(mode).Post<T>(0LL, std::move(action), std::move(args)));
  }
  // The per-frame timeline after `frames` frames.
  ActionToken Post(long long frames, engine::Delegate<void()> action) {
    return ActionToken(_timelineUpdate.Post(frames, std::move(action)));
  }
  template <class T>
  ActionToken Post(long long frames, engine::Delegate<void(T)> action, T args) {
    return ActionToken(_timelineUpdate.Post<T>(frames, std::move(action), std::move(args)));
  }
  // The per-frame timeline after `delay` seconds of scaled (or unscaled) time.
  ActionToken Post(float delay, engine::Delegate<void()> action, bool unscaled) {
    return ActionToken(_timelineUpdate.Post(delay, std::move(action), unscaled));
  }
  template <class T>
  ActionToken Post(float delay, engine::Delegate<void(T)> action, T args, bool unscaled) {
    return ActionToken(
        _timelineUpdate.Post<T>(delay, std::move(action), std::move(args), unscaled));
  }

  const Internal::TimelineInternal& timelineUpdate() const { return _timelineUpdate; }
  const Internal::TimelineInternal& timelineLate() const { return _timelineLate; }
  const Internal::TimelineInternal& timelineFixed() const { return _timelineFixed; }

 private:
  void Awake();
  void Update();
  void AfterUpdate();
  void PhysicsStep();

  Internal::TimelineInternal& TimelineFor(TimeLineUpdateMode mode);
  static Internal::CurrentTime FrameDelta();

  Internal::TimelineInternal _timelineUpdate;
  Internal::TimelineInternal _timelineLate;
  Internal::TimelineInternal _timelineFixed;
};

}  // namespace Zarn::Core::Asyncs
