#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/event/event.h"
#include "engine/reflect/type_builder.h"

namespace TuffinWickley::Events {

// Marks the moment its object starts, for content that reacts to a scene coming up.
class StateTrigger : public engine::Behaviour {
  ENGINE_COMPONENT(StateTrigger, "TuffinWickley.Events.StateTrigger");

 public:
  static void Describe(engine::TypeBuilder<StateTrigger>& b);

  StateTrigger() = default;
  StateTrigger(const StateTrigger& other) : engine::Behaviour(other) {}

  void Start();

  engine::Event<> OnStartTriggered;
};

}  // namespace TuffinWickley::Events
