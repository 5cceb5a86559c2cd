#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/event/event.h"

namespace engine {

// A UI button. A pointer click on it calls Click, which raises onClick when the button is
// interactable, enabled and on an active object. Handlers are added with += and removed with -=.
// (Graphics, transitions and canvas groups are not here yet.)
class Button : public Behaviour {
  ENGINE_COMPONENT(Button, "Engine.UI.Button");

 public:
  Event<>& onClick() { return _onClick; }

  bool interactable() const { return _interactable; }
  void SetInteractable(bool interactable) { _interactable = interactable; }

  // What a pointer click on the button does.
  void Click();

 private:
  Event<> _onClick;
  bool _interactable = true;
};

}  // namespace engine
