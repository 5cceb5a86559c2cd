#include "engine/ui/button.h"

namespace engine {

void Button::Click() {
  if (!_interactable || !isActiveAndEnabled() || isMarkedForDestroy()) return;
  _onClick.Invoke();
}

}  // namespace engine
