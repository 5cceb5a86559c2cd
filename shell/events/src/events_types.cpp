/*
 * Registers the module's trigger, target, element and extension types with the engine's type
 * registry in one call.
 */
#include "shell/events/events_types.h"

#include "engine/reflect/type_registry.h"
#include "shell/events/draggable_element.h"
#include "shell/events/draggable_element_extensions.h"
#include "shell/events/dragging_target.h"
#include "shell/events/state_trigger.h"

namespace TuffinWickley::Events {

void RegisterShellEventsTypes(engine::TypeRegistry& registry) {
  namespace Drag = DraggableElement;
  registry.Register<StateTrigger>();
  registry.Register<Drag::DraggingTarget>();
  registry.Register<Drag::DraggableElement>();
  // Goes in ahead of the two extensions below, whose Describe functions name it as their base.
  registry.Register<Drag::DraggableElementExtensionBase>();
  registry.Register<Drag::ParentSwitcherDraggableElementExtension>();
  registry.Register<Drag::ReturningDraggableElementExtension>();
}

}  // namespace TuffinWickley::Events
