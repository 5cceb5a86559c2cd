/*
 * Registers the mask type and its showMaskGraphic setting for reflection.
 */
#include "engine/ui/mask.h"

namespace engine {

void Mask::Describe(TypeBuilder<Mask>& b) {
  b.name("Engine.UI.Mask").field("showMaskGraphic", &Mask::_showMaskGraphic);
}

}  // namespace engine
