#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/event/event.h"
#include "engine/reflect/fwd.h"

namespace Zarn::Core {

// Raises `enable` each time it is enabled and `disable` each time it is disabled.
class EventTrigger : public engine::Behaviour {
  ENGINE_COMPONENT(EventTrigger, "Zarn.Core.EventTrigger");

 public:
  static void Describe(engine::TypeBuilder<EventTrigger>& b);
  EventTrigger() = default;
  // A copy starts without its original's listeners.
  EventTrigger(const EventTrigger& other) : engine::Behaviour(other) {}

  engine::Event<>& enable() { return _enable; }
  engine::Event<>& disable() { return _disable; }

 private:
  void OnEnable() { _enable.Invoke(); }
  void OnDisable() { _disable.Invoke(); }

  engine::Event<> _enable;
  engine::Event<> _disable;
};

}  // namespace Zarn::Core
