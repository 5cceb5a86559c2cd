/*
 * Registers the four drag managers with the registry the caller passes in; a further manager needs
 * its header and its own Register line here before that registry knows its type.
 */
#include "minigames/framework/drag_drop/drag_drop_types.h"

#include "engine/reflect/type_registry.h"
#include "minigames/framework/drag_drop/collider2d_drag.h"
#include "minigames/framework/drag_drop/collider2d_drag_and_clone_drop.h"
#include "minigames/framework/drag_drop/collider2d_drag_and_drop.h"
#include "minigames/framework/drag_drop/collider2d_drag_and_multi_drop.h"

namespace TuffinWickley::Minigames {

void RegisterFrameworkDragDropTypes(engine::TypeRegistry& registry) {
  using namespace Components;
  registry.Register<Collider2D_DragAndDrop>();
  registry.Register<Collider2D_DragAndCloneDrop>();
  registry.Register<Collider2D_DragAndMultiDrop>();
  registry.Register<Collider2D_Drag>();
}

}  // namespace TuffinWickley::Minigames
