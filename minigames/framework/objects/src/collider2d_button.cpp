#include "minigames/framework/objects/collider2d_button.h"

namespace TuffinWickley::Minigames::Components {

void Collider2D_Button::Describe(engine::TypeBuilder<Collider2D_Button>& b) {
  b.name(std::string(kEngineTypeName));
}

void Collider2D_Button::Initialize() {
  _collider = engine::Ref<engine::Collider2D>(GetComponent<engine::Collider2D>());
}

void Collider2D_Button::OnPointerClick(const engine::PointerEvent& /*event*/) { Click(); }

void Collider2D_Button::Click() {
  // Copied first: a handler may change the argument or destroy this button.
  const std::any argument = CallbackArg;
  const engine::Ref<Collider2D_Button> self(this);
  PointerClick.Invoke(argument);
  if (self) PointerClickNoArg.Invoke();
}

}  // namespace TuffinWickley::Minigames::Components
