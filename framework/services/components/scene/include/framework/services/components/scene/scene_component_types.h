#pragma once

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace Zarn::Core {

// The content types of the scene components.
void RegisterFrameworkServicesComponentsSceneTypes(engine::TypeRegistry& registry);

}  // namespace Zarn::Core
