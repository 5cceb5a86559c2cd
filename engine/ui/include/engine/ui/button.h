#pragma once

#include "engine/core/component_type.h"
#include "engine/input/pointer_event.h"
#include "engine/ui/persistent_event.h"
#include "engine/ui/selectable.h"

namespace engine {

// A UI button. A pointer click on it (on its graphic or a child's) calls Click, which raises
// onClick when the button can be used (see Selectable). Content binds calls to onClick; code adds
// handlers with += and removes them with -=.
class Button : public Selectable, public IOnPointerClick {
  ENGINE_COMPONENT(Button, "Engine.UI.Button");

 public:
  Button() = default;
  Button(const Button& other) = default;
  static void Describe(TypeBuilder<Button>& b);

  PersistentEvent& onClick() { return _onClick; }

  // What a pointer click on the button does.
  void Click();
  void OnPointerClick(const PointerEvent& event) override;

 private:
  PersistentEvent _onClick;
};

}  // namespace engine
