/*
 * Lets a control respond only while its own flag, enabled state, lifetime and canvas groups all
 * allow it.
 */
#include "engine/ui/selectable.h"

#include "engine/ui/canvas_group.h"

namespace engine {

void Selectable::Describe(TypeBuilder<Selectable>& b) {
  b.name("Engine.UI.Selectable").field("interactable", &Selectable::_interactable);
}

bool Selectable::IsInteractable() const {
  return _interactable && isActiveAndEnabled() && !isMarkedForDestroy() &&
         GroupsAllowInteraction(*this);
}

}  // namespace engine
