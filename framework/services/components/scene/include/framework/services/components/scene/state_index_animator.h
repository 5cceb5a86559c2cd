#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/event/event.h"
#include "engine/reflect/fwd.h"

namespace Zarn::Core {

class StateIndexAnimator;

struct StateIndexChangedArgs {
  explicit StateIndexChangedArgs(int index) : stateIndex(index) {}
  const int stateIndex;
};

using StateIndexChangedEvent = engine::Event<StateIndexAnimator&, const StateIndexChangedArgs&>;

// An integer parameter of the animator on its object that selects its state. The index lives in
// the animator; `stateIndexChanged` is raised when a set changes it.
class StateIndexAnimator : public engine::Behaviour {
  ENGINE_COMPONENT(StateIndexAnimator, "Zarn.Core.StateIndexAnimator");

 public:
  StateIndexAnimator() = default;
  // A copy starts without its original's listeners.
  StateIndexAnimator(const StateIndexAnimator& other)
      : engine::Behaviour(other), _stateIndexParam(other._stateIndexParam) {}

  static void Describe(engine::TypeBuilder<StateIndexAnimator>& b);

  int GetStateIndex() const;
  void SetStateIndex(int stateIndex);
  // Sets the index and shows `stateName` at once, even when the index was already set.
  void SetStateImmediately(int stateIndex, const std::string& stateName);

  StateIndexChangedEvent& stateIndexChanged() { return _stateIndexChanged; }

  std::string _stateIndexParam = "StateIndex";

 private:
  void Set(int stateIndex, const std::string* playState);

  StateIndexChangedEvent _stateIndexChanged;
};

}  // namespace Zarn::Core
