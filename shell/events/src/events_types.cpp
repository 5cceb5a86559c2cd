#include "shell/events/events_types.h"

#include "engine/reflect/type_registry.h"
#include "shell/events/draggable_element.h"
#include "shell/events/draggable_element_extensions.h"
#include "shell/events/dragging_target.h"
#include "shell/events/state_trigger.h"

namespace TuffinWickley::Events {

void RegisterShellEventsTypes(engine::TypeRegistry& registry) {
  using namespace DraggableElement;
  registry.Register<StateTrigger>();
  registry.Register<DraggingTarget>();
  registry.Register<DraggableElement::DraggableElement>();
  registry.Register<DraggableElementExtensionBase>();
  registry.Register<ParentSwitcherDraggableElementExtension>();
  registry.Register<ReturningDraggableElementExtension>();
}

}  // namespace TuffinWickley::Events
