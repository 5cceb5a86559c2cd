/*
 * Keeps an on/off state that a click flips while the control is interactable, and enables a
 * graphic to match.
 */
#include "engine/ui/toggle.h"

namespace engine {

void Toggle::Describe(TypeBuilder<Toggle>& b) {
  b.name("Engine.UI.Toggle")
      .base<Selectable>()
      .field("isOn", &Toggle::_isOn)
      .field("graphic", &Toggle::_graphic);
}

void Toggle::SetIsOn(bool on) {
  if (on == _isOn) return;
  // The graphic is updated before listeners run; setting the same value again notifies nobody.
  SetIsOnSilently(on);
  _onValueChanged.Invoke(on);
}

void Toggle::SetIsOnSilently(bool on) {
  _isOn = on;
  ShowState();
}

void Toggle::SetGraphic(Graphic* graphic) {
  _graphic = Ref<Graphic>(graphic);
  ShowState();
}

void Toggle::ShowState() const {
  if (Graphic* shown = _graphic.get()) shown->SetEnabled(_isOn);
}

void Toggle::OnPointerClick(const PointerEvent&) {
  if (IsInteractable()) SetIsOn(!_isOn);
}

}  // namespace engine
