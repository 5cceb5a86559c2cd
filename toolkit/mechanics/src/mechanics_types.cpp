/*
 * Registers the drag-and-drop component types, so that content can name them and fill in their
 * fields. The movers' types go in first through their own function, so a caller needs just this
 * one call for both.
 */
#include "toolkit/mechanics/mechanics_types.h"

#include "engine/reflect/type_registry.h"
#include "toolkit/mechanics/drag_drop.h"
#include "toolkit/mechanics/drag_drop_reactions.h"
#include "toolkit/mechanics/drag_drop_receivers.h"
#include "toolkit/movers/movers_types.h"

namespace Zarn::Game::Mechanics {

void RegisterToolkitMechanicsTypes(engine::TypeRegistry& registry) {
  Movers::RegisterToolkitMoversTypes(registry);
  registry.Register<DragDropPosition>();
  registry.Register<DragDrop>();
  registry.Register<DragDropReceiver>();
  // Goes in ahead of DragDropColliderReceivers2d, whose Describe names it as its base.
  registry.Register<DragDropReceivers>();
  registry.Register<DragDropColliderReceivers2d>();
  registry.Register<DragDropCorrectReceiver>();
  registry.Register<DragDropLerpPosition>();
  registry.Register<DragDropLerpGroup>();
  registry.Register<DragDropLerpScale>();
  registry.Register<DragDropOrder>();
  registry.Register<DragDropTweens>();
  registry.Register<DragDropPositionOnApplyReceiver>();
  registry.Register<DragDropPositionOnCancel>();
  registry.Register<DragDropPositionOnCancelReceiver>();
}

}  // namespace Zarn::Game::Mechanics
