/*
 * Connects components to the enter and exit events of a StateEventsListener and reacts to the
 * states reported. Each subscribes in Awake: the three that clear triggers use the listener on
 * their own object, adding it if needed, while the filter switch and the action runner depend on
 * one set in content and stay idle without it. Handlers then test the state name where they have
 * one and act at once on the reporting animator, the filters or the actions. Lists are cut to the
 * content limit after loading, before these handlers walk them.
 */
#include "toolkit/states/state_components.h"

#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "toolkit/states/content_limits.h"

namespace Zarn::CoreUtils::Sources::Core::States {

using engine::Ref;

namespace {

void ResetAll(engine::Animator& animator, const std::vector<std::string>& triggers) {
  for (const std::string& trigger : triggers) animator.ResetTrigger(trigger);
}

// The listener on the component's own object, added when there is none.
StateEventsListener& OwnListener(engine::Component& component) {
  return component.sceneObject().GetOrAddComponent<StateEventsListener>();
}

// The listener set in the editor; logs when there is none.
StateEventsListener* EditorListener(const engine::Component& component,
                                    const Ref<StateEventsListener>& listener) {
  // A null result tells the caller's Awake to subscribe to nothing. Awake is the only place that
  // looks, so a listener assigned later has no effect.
  StateEventsListener* live = listener.get();
  if (live == nullptr) {
    engine::Log::Error(std::string(component.name()) + " on '" + component.sceneObject().name() +
                       "': no stateEventsListener set; it never reacts");
  }
  return live;
}

}  // namespace

void ClearTriggersAllStates::Describe(engine::TypeBuilder<ClearTriggersAllStates>& b) {
  b.name(std::string(kEngineTypeName))
      .field("triggers", &ClearTriggersAllStates::triggers)
      .onAfterDeserialize(&ClearTriggersAllStates::OnAfterDeserialize);
}

void ClearTriggersAllStates::OnAfterDeserialize() {
  LimitContentList(triggers, kEngineTypeName, "triggers");
}

// The own-object listener is created on demand, so this works whether or not content placed one
// there.
void ClearTriggersAllStates::Awake() {
  OwnListener(*this).onStateEnter +=
      engine::Bind(Ref<ClearTriggersAllStates>(this), &ClearTriggersAllStates::OnStateEnter);
}

// The state is ignored on purpose of the type: there is neither a name nor an active flag to test,
// so each reported entry resets the whole list.
void ClearTriggersAllStates::OnStateEnter(engine::Animator& animator, StateEventArgs) {
  ResetAll(animator, triggers);
}

void ClearTriggersForState::Describe(engine::TypeBuilder<ClearTriggersForState>& b) {
  b.name(std::string(kEngineTypeName))
      .field("active", &ClearTriggersForState::active)
      .field("stateName", &ClearTriggersForState::stateName)
      .field("triggers", &ClearTriggersForState::triggers)
      .onAfterDeserialize(&ClearTriggersForState::OnAfterDeserialize);
}

void ClearTriggersForState::OnAfterDeserialize() {
  LimitContentList(triggers, kEngineTypeName, "triggers");
}

void ClearTriggersForState::Awake() {
  OwnListener(*this).onStateEnter +=
      engine::Bind(Ref<ClearTriggersForState>(this), &ClearTriggersForState::OnStateEnter);
}

void ClearTriggersForState::OnStateEnter(engine::Animator& animator, StateEventArgs e) {
  // active is read at each event, not at subscription, so switching it while the game runs takes
  // effect from the next entry.
  if (active && e.stateInfo.IsName(stateName)) ResetAll(animator, triggers);
}

void ClearTriggersForExitState::Describe(engine::TypeBuilder<ClearTriggersForExitState>& b) {
  b.name(std::string(kEngineTypeName))
      .field("active", &ClearTriggersForExitState::active)
      .field("stateName", &ClearTriggersForExitState::stateName)
      .field("triggers", &ClearTriggersForExitState::triggers)
      .onAfterDeserialize(&ClearTriggersForExitState::OnAfterDeserialize);
}

void ClearTriggersForExitState::OnAfterDeserialize() {
  LimitContentList(triggers, kEngineTypeName, "triggers");
}

void ClearTriggersForExitState::Awake() {
  // Binds to onStateExit, the one difference from ClearTriggersForState: the triggers stay
  // available while the state plays and are reset as it is left.
  OwnListener(*this).onStateExit +=
      engine::Bind(Ref<ClearTriggersForExitState>(this), &ClearTriggersForExitState::OnStateExit);
}

void ClearTriggersForExitState::OnStateExit(engine::Animator& animator, StateEventArgs e) {
  if (active && e.stateInfo.IsName(stateName)) ResetAll(animator, triggers);
}

void TriggersFiltersForState::Describe(engine::TypeBuilder<TriggersFiltersForState>& b) {
  b.name(std::string(kEngineTypeName))
      .field("active", &TriggersFiltersForState::active)
      .field("stateName", &TriggersFiltersForState::stateName)
      .field("stateEventsListener", &TriggersFiltersForState::stateEventsListener)
      .field("filters", &TriggersFiltersForState::filters)
      .onAfterDeserialize(&TriggersFiltersForState::OnAfterDeserialize);
}

void TriggersFiltersForState::OnAfterDeserialize() {
  LimitContentList(filters, kEngineTypeName, "filters");
}

void TriggersFiltersForState::Awake() {
  StateEventsListener* listener = EditorListener(*this, stateEventsListener);
  if (listener == nullptr) return;
  const Ref<TriggersFiltersForState> self(this);
  // Both events are needed as a pair: entry switches the filters on and exit switches them off
  // again.
  listener->onStateEnter += engine::Bind(self, &TriggersFiltersForState::OnStateEnter);
  listener->onStateExit += engine::Bind(self, &TriggersFiltersForState::OnStateExit);
}

// Shared by entry and exit, so both pass the same gate: active, enabled and a matching state name.
// Because exit is gated too, filters already switched on keep their value if the component is
// disabled before the state is left.
void TriggersFiltersForState::SetFiltersActive(const StateEventArgs& e, bool value) {
  if (!active || !enabled() || !e.stateInfo.IsName(stateName)) return;
  for (const Ref<Triggers::TriggersFilter>& ref : filters) {
    // This is the flag AnimatorTriggersAdapter::SetTrigger reads for each filter. An AllowTriggers
    // filter handled here restricts triggers only while its flag is on. If two components share a
    // filter, the latest event decides its value.
    if (Triggers::TriggersFilter* filter = ref.get()) filter->active = value;
  }
}

void TriggersFiltersForState::OnStateEnter(engine::Animator&, StateEventArgs e) {
  SetFiltersActive(e, true);
}

void TriggersFiltersForState::OnStateExit(engine::Animator&, StateEventArgs e) {
  SetFiltersActive(e, false);
}

void ApplyActionsForStates::Describe(engine::TypeBuilder<ApplyActionsForStates>& b) {
  b.name(std::string(kEngineTypeName))
      .field("stateNames", &ApplyActionsForStates::stateNames)
      .field("stateEventsListener", &ApplyActionsForStates::stateEventsListener)
      .field("actions", &ApplyActionsForStates::actions)
      .onAfterDeserialize(&ApplyActionsForStates::OnAfterDeserialize);
}

void ApplyActionsForStates::OnAfterDeserialize() {
  // Both lists are walked on a state entry, so both are limited.
  LimitContentList(stateNames, kEngineTypeName, "stateNames");
  LimitContentList(actions, kEngineTypeName, "actions");
}

void ApplyActionsForStates::Awake() {
  if (StateEventsListener* listener = EditorListener(*this, stateEventsListener)) {
    listener->onStateEnter +=
        engine::Bind(Ref<ApplyActionsForStates>(this), &ApplyActionsForStates::OnStateEnter);
  }
}

void ApplyActionsForStates::OnStateEnter(engine::Animator&, StateEventArgs e) {
  // One name that does not match ends the handler before any action. For stateNames {A, B}, a
  // state that answers to A but not to B runs nothing; an empty list falls straight through to the
  // actions.
  for (const std::string& name : stateNames) {
    if (!e.stateInfo.IsName(name)) return;
  }
  // Actions run in list order within the event itself, and empty slots are passed over.
  for (const Ref<ApplyAction>& ref : actions) {
    if (ApplyAction* action = ref.get()) action->Apply();
  }
}

}  // namespace Zarn::CoreUtils::Sources::Core::States
