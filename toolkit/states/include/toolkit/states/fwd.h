/*
 * Lets a header hold references, pointers or template arguments of the state, trigger and action
 * types without pulling in their definitions. The types stay incomplete here, so code that calls
 * their methods, derives from them or needs their size has to include the header that defines
 * them.
 */
#pragma once

// Declarations of this module's types, for headers that only name them.

namespace Zarn::CoreUtils::Sources::Core {
class ApplyAction;
class ApplyActionSetAnimationTrigger;
}  // namespace Zarn::CoreUtils::Sources::Core

namespace Zarn::CoreUtils::Sources::Core::States {
class IStateEventsListener;
struct StateEventArgs;
class StateEventsReporter;
class StateEventsListener;
class ClearTriggersAllStates;
class ClearTriggersForState;
class ClearTriggersForExitState;
class TriggersFiltersForState;
class ApplyActionsForStates;
}  // namespace Zarn::CoreUtils::Sources::Core::States

namespace Zarn::CoreUtils::Sources::Core::Triggers {
class TriggersFilter;
class AllowTriggers;
class DiscardTriggers;
struct AnimatorTriggerMix;
class AnimatorTriggersAdapter;
class TriggerAdapter;
class TriggerFilter;
class TriggerFilterCollider;
class TriggerFilterName;
class TriggerFilterTags;
struct TriggerEventArgs;
class TriggerListener;
}  // namespace Zarn::CoreUtils::Sources::Core::Triggers
