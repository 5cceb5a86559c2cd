#pragma once

namespace engine {
class TypeRegistry;
}

namespace TuffinWickley::Events {

// The draggable elements, their targets and extensions, and the state trigger.
void RegisterShellEventsTypes(engine::TypeRegistry& registry);

}  // namespace TuffinWickley::Events
