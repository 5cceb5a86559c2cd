/*
 * Carries an animator's state changes to the components on its object. The reporter packs the
 * state info and layer into StateEventArgs, collects the listeners afresh for each report and
 * calls them one by one; a StateEventsListener among them raises its own events in turn.
 */
#include "toolkit/states/state_events.h"

#include <utility>

#include "engine/core/messages.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"

namespace Zarn::CoreUtils::Sources::Core::States {

void StateEventsReporter::Describe(engine::TypeBuilder<StateEventsReporter>& b) {
  b.base<engine::StateBehaviour>();
}

template <class Deliver>
void StateEventsReporter::Report(engine::Animator& animator, Deliver&& deliver) {
  // Taken out while delivering: a listener may make the animator report again.
  std::vector<engine::Ref<engine::Component>> listeners = std::exchange(_listeners, {});
  engine::Messages::CollectReceivers<IStateEventsListener>(animator.sceneObject(), listeners);
  for (const engine::Ref<engine::Component>& ref : listeners) {
    engine::Component* component = ref.get();
    // An earlier listener in this loop may have destroyed this one, so each reference is checked
    // just before use.
    if (component == nullptr) continue;
    // Caught per listener, so one that throws is logged and the rest still hear of the state
    // change.
    try {
      deliver(*dynamic_cast<IStateEventsListener*>(component));
    } catch (...) {
      engine::Log::Exception(std::current_exception());
    }
  }
  listeners.clear();
  // Clearing keeps the capacity for the next report. A nested report may have returned its own
  // buffer meanwhile, so the larger of the two is kept.
  if (_listeners.capacity() < listeners.capacity()) _listeners = std::move(listeners);
}

void StateEventsReporter::OnStateEnter(engine::Animator& animator,
                                       const engine::AnimatorStateInfo& stateInfo, int layerIndex) {
  const StateEventArgs args{stateInfo, layerIndex};
  Report(animator, [&](IStateEventsListener& listener) { listener.StateEnter(animator, args); });
}

void StateEventsReporter::OnStateExit(engine::Animator& animator,
                                      const engine::AnimatorStateInfo& stateInfo, int layerIndex) {
  const StateEventArgs args{stateInfo, layerIndex};
  Report(animator, [&](IStateEventsListener& listener) { listener.StateExit(animator, args); });
}

void StateEventsListener::Describe(engine::TypeBuilder<StateEventsListener>& b) {
  b.name(std::string(kEngineTypeName));
}

}  // namespace Zarn::CoreUtils::Sources::Core::States
