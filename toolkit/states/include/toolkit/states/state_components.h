#pragma once

// Components bound to the reported states of their object's animator: clearing triggers on
// entry or exit, switching trigger filters while a state plays, and actions on a state entry.

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "toolkit/states/animator_triggers.h"
#include "toolkit/states/apply_action.h"
#include "toolkit/states/state_events.h"

namespace Zarn::CoreUtils::Sources::Core::States {

// Resets its triggers on every reported state entry.
class ClearTriggersAllStates : public engine::Behaviour {
  ENGINE_COMPONENT(ClearTriggersAllStates,
                   "Zarn.CoreUtils.Sources.Core.States.ClearTriggersAllStates");

 public:
  static void Describe(engine::TypeBuilder<ClearTriggersAllStates>& b);

  std::vector<std::string> triggers;

 private:
  void Awake();
  void OnAfterDeserialize();
  void OnStateEnter(engine::Animator& animator, StateEventArgs e);
};

// Resets its triggers when the state named stateName is entered.
class ClearTriggersForState : public engine::Behaviour {
  ENGINE_COMPONENT(ClearTriggersForState,
                   "Zarn.CoreUtils.Sources.Core.States.ClearTriggersForState");

 public:
  static void Describe(engine::TypeBuilder<ClearTriggersForState>& b);

  bool active = true;
  std::string stateName;
  std::vector<std::string> triggers;

 private:
  void Awake();
  void OnAfterDeserialize();
  void OnStateEnter(engine::Animator& animator, StateEventArgs e);
};

// Resets its triggers when the state named stateName is left.
class ClearTriggersForExitState : public engine::Behaviour {
  ENGINE_COMPONENT(ClearTriggersForExitState,
                   "Zarn.CoreUtils.Sources.Core.States.ClearTriggersForExitState");

 public:
  static void Describe(engine::TypeBuilder<ClearTriggersForExitState>& b);

  bool active = true;
  std::string stateName;
  std::vector<std::string> triggers;

 private:
  void Awake();
  void OnAfterDeserialize();
  void OnStateExit(engine::Animator& animator, StateEventArgs e);
};

// Activates its filters while the state named stateName plays.
class TriggersFiltersForState : public engine::Behaviour {
  ENGINE_COMPONENT(TriggersFiltersForState,
                   "Zarn.CoreUtils.Sources.Core.States.TriggersFiltersForState");

 public:
  static void Describe(engine::TypeBuilder<TriggersFiltersForState>& b);

  bool active = true;
  std::string stateName;
  engine::Ref<StateEventsListener> stateEventsListener;
  std::vector<engine::Ref<Triggers::TriggersFilter>> filters;

 private:
  void Awake();
  void OnAfterDeserialize();
  void OnStateEnter(engine::Animator& animator, StateEventArgs e);
  void OnStateExit(engine::Animator& animator, StateEventArgs e);
  void SetFiltersActive(const StateEventArgs& e, bool value);
};

// Applies its actions on a state entry that matches every name of stateNames (every entry when
// the list is empty).
class ApplyActionsForStates : public engine::Behaviour {
  ENGINE_COMPONENT(ApplyActionsForStates,
                   "Zarn.CoreUtils.Sources.Core.States.ApplyActionsForStates");

 public:
  static void Describe(engine::TypeBuilder<ApplyActionsForStates>& b);

  std::vector<std::string> stateNames;
  engine::Ref<StateEventsListener> stateEventsListener;
  std::vector<engine::Ref<ApplyAction>> actions;

 private:
  void Awake();
  void OnAfterDeserialize();
  void OnStateEnter(engine::Animator& animator, StateEventArgs e);
};

}  // namespace Zarn::CoreUtils::Sources::Core::States
