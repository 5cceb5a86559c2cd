/*
 * Lists the module's types for the engine's type registry, one call per type. The types share no
 * state here; each Register call names a class whose Describe function supplies its fields and
 * base. A type added to the module needs its own line.
 */
#include "toolkit/states/states_types.h"

#include "engine/reflect/type_registry.h"
#include "toolkit/states/animator_triggers.h"
#include "toolkit/states/apply_action.h"
#include "toolkit/states/state_components.h"
#include "toolkit/states/state_events.h"
#include "toolkit/states/trigger_listener.h"

namespace Zarn::CoreUtils::Sources::Core::States {

void RegisterToolkitStatesTypes(engine::TypeRegistry& registry) {
  registry.Register<StateEventsReporter>();
  registry.Register<StateEventsListener>();
  registry.Register<ClearTriggersAllStates>();
  registry.Register<ClearTriggersForState>();
  registry.Register<ClearTriggersForExitState>();
  registry.Register<TriggersFiltersForState>();
  registry.Register<ApplyActionsForStates>();
  // An abstract base that cannot be created itself, but the Describe of
  // ApplyActionSetAnimationTrigger names it as base. Here and for the two filter families, the
  // base is registered ahead of the types derived from it.
  registry.Register<ApplyAction>();
  registry.Register<ApplyActionSetAnimationTrigger>();
  registry.Register<Triggers::TriggersFilter>();
  registry.Register<Triggers::AllowTriggers>();
  registry.Register<Triggers::DiscardTriggers>();
  // Plain data rather than a component, registered because AnimatorTriggersAdapter has a list of
  // it as a field.
  registry.Register<Triggers::AnimatorTriggerMix>();
  registry.Register<Triggers::AnimatorTriggersAdapter>();
  registry.Register<Triggers::TriggerFilter>();
  registry.Register<Triggers::TriggerFilterCollider>();
  registry.Register<Triggers::TriggerFilterName>();
  registry.Register<Triggers::TriggerFilterTags>();
  registry.Register<Triggers::TriggerListener>();
}

}  // namespace Zarn::CoreUtils::Sources::Core::States
