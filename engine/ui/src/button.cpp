/*
 * Invokes the button's click event from a pointer click or a direct call, unless IsInteractable
 * refuses it.
 */
#include "engine/ui/button.h"

namespace engine {

void Button::Describe(TypeBuilder<Button>& b) {
  b.name("Engine.UI.Button").base<Selectable>().field("onClick", &Button::_onClick);
}

void Button::Click() {
  if (!IsInteractable()) return;
  _onClick.Invoke();
}

void Button::OnPointerClick(const PointerEvent&) { Click(); }

}  // namespace engine
