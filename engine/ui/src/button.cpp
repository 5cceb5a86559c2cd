#include "engine/ui/button.h"

namespace engine {

void Button::Click() {
  if (!interactable_ || !isActiveAndEnabled() || isMarkedForDestroy()) return;
  onClick_.Invoke();
}

}  // namespace engine
