#include <string>

#include "engine/input/collider_raycaster.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/reflect/type_registry.h"

// What content authors of the event system: the system itself and the collider raycasters on
// cameras, with their event masks.

namespace engine {

void EventSystem::Describe(TypeBuilder<EventSystem>& b) {
  b.name(std::string(kEngineTypeName)).field("dragThreshold", &EventSystem::_dragThreshold);
}

void ColliderRaycaster::Describe(TypeBuilder<ColliderRaycaster>& b) {
  b.name(std::string(kEngineTypeName)).field("eventMask", &ColliderRaycaster::_eventMask);
}

void RegisterEngineInputTypes(TypeRegistry& registry) {
  registry.Register<EventSystem>();
  registry.Register<ColliderRaycaster>();
}

}  // namespace engine
