/*
 * Enters the framework's piece components in the registry it is handed. The object tests pass this
 * function to their engine as a template argument, so a new component type has to be listed here
 * before they can count on it.
 */
#include "minigames/framework/objects/objects_types.h"

#include "engine/reflect/type_registry.h"
#include "minigames/framework/objects/animated_button_object.h"
#include "minigames/framework/objects/animated_drag_object.h"
#include "minigames/framework/objects/animated_drop_object.h"
#include "minigames/framework/objects/collider2d_button.h"

namespace TuffinWickley::Minigames {

void RegisterFrameworkObjectsTypes(engine::TypeRegistry& registry) {
  using namespace Components;
  registry.Register<BaseObject>();
  registry.Register<AnimatedObject>();
  registry.Register<AnimatedCollider2DObject>();
  registry.Register<AnimatedButtonObject>();
  registry.Register<AnimatedDragObject>();
  registry.Register<AnimatedDropObject>();
  registry.Register<Collider2D_Button>();
}

}  // namespace TuffinWickley::Minigames
