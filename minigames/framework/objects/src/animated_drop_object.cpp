/*
 * Describes the default drop target to the type system and gives its drop hook an empty body, so a
 * drop changes nothing here.
 */
#include "minigames/framework/objects/animated_drop_object.h"

#include <string>

namespace TuffinWickley::Minigames::Components {

void AnimatedDropObject::Describe(engine::TypeBuilder<AnimatedDropObject>& b) {
  b.name(std::string(kEngineTypeName)).base<AnimatedCollider2DObject>();
}

void AnimatedDropObject::OnPointerDrop(ICollider2D_Drag& /*drag*/) {}

}  // namespace TuffinWickley::Minigames::Components
