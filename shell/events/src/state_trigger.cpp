/*
 * Raises OnStartTriggered from Start, so a handler has to be subscribed before then to be called.
 */
#include "shell/events/state_trigger.h"

#include <string>

namespace TuffinWickley::Events {

void StateTrigger::Describe(engine::TypeBuilder<StateTrigger>& b) {
  b.name(std::string(kEngineTypeName));
}

void StateTrigger::Start() {
  if (OnStartTriggered.HasSubscribers()) OnStartTriggered.Invoke();
}

}  // namespace TuffinWickley::Events
