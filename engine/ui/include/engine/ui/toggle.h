#pragma once

#include "engine/core/component_type.h"
#include "engine/core/event/event.h"
#include "engine/core/ref.h"
#include "engine/input/pointer_event.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace engine {

// An on/off control. A click flips it when it can be used (see Selectable). Setting isOn to a new
// value raises onValueChanged with it; SetIsOnSilently changes it without telling anyone. The
// graphic (a check mark) is shown while it is on.
class Toggle : public Selectable, public IOnPointerClick {
  ENGINE_COMPONENT(Toggle, "Engine.UI.Toggle");

 public:
  Toggle() = default;
  Toggle(const Toggle& other) : Selectable(other), _isOn(other._isOn), _graphic(other._graphic) {}
  static void Describe(TypeBuilder<Toggle>& b);

  bool isOn() const { return _isOn; }
  void SetIsOn(bool on);
  void SetIsOnSilently(bool on);
  Event<bool>& onValueChanged() { return _onValueChanged; }
  Graphic* graphic() const { return _graphic.get(); }
  void SetGraphic(Graphic* graphic);

  void OnPointerClick(const PointerEvent& event) override;

 private:
  void Awake() { ShowState(); }
  void ShowState() const;

  bool _isOn = true;
  Ref<Graphic> _graphic;
  Event<bool> _onValueChanged;
};

}  // namespace engine
