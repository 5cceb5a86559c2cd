#pragma once

// Animator state enter and exit as events on the animated object: a reporter attached to states
// in the controller tells the listeners on the animator's object.

#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/animator_state_info.h"
#include "engine/animation/state_behaviour.h"
#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/event/event.h"
#include "engine/core/ref.h"

namespace Zarn::CoreUtils::Sources::Core::States {

struct StateEventArgs {
  engine::AnimatorStateInfo stateInfo;
  int layerIndex = 0;
};

// (animator sender, arguments)
using StateEvent = engine::Event<engine::Animator&, StateEventArgs>;

class IStateEventsListener {
 public:
  virtual void StateEnter(engine::Animator& animator, StateEventArgs e) = 0;
  virtual void StateExit(engine::Animator& animator, StateEventArgs e) = 0;

 protected:
  ~IStateEventsListener() = default;
};

// Attached to animator states: tells every component of the animator's object that implements
// IStateEventsListener, in component order, when the state is entered and left.
class StateEventsReporter : public engine::StateBehaviour {
 public:
  static constexpr std::string_view kTypeName =
      "Zarn.CoreUtils.Sources.Core.States.StateEventsReporter";
  static void Describe(engine::TypeBuilder<StateEventsReporter>& b);

  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                    int layerIndex) override;
  void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                   int layerIndex) override;

 private:
  template <class Deliver>
  void Report(engine::Animator& animator, Deliver&& deliver);

  std::vector<engine::Ref<engine::Component>> _listeners;  // reused between reports
};

// Raises onStateEnter and onStateExit for the reported states of its object's animator.
class StateEventsListener : public engine::Behaviour, public IStateEventsListener {
  ENGINE_COMPONENT(StateEventsListener, "Zarn.CoreUtils.Sources.Core.States.StateEventsListener");

 public:
  static void Describe(engine::TypeBuilder<StateEventsListener>& b);

  StateEventsListener() = default;
  // The copy starts without subscribers.
  StateEventsListener(const StateEventsListener& other) : engine::Behaviour(other) {}

  void StateEnter(engine::Animator& animator, StateEventArgs e) override {
    OnStateEnter(animator, e);
  }
  void StateExit(engine::Animator& animator, StateEventArgs e) override {
    OnStateExit(animator, e);
  }

  // Relays that raise the matching event.
  void OnStateEnter(engine::Animator& animator, StateEventArgs e) {
    if (onStateEnter.HasSubscribers()) onStateEnter.Invoke(animator, e);
  }
  void OnStateExit(engine::Animator& animator, StateEventArgs e) {
    if (onStateExit.HasSubscribers()) onStateExit.Invoke(animator, e);
  }

  StateEvent onStateEnter;
  StateEvent onStateExit;
};

}  // namespace Zarn::CoreUtils::Sources::Core::States
