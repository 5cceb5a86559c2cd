#pragma once

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace Zarn::Core {

// Registers the serialisable value types and configuration assets of this library, so content
// and the JSON utility can name them.
void RegisterFrameworkServicesCoreTypes(engine::TypeRegistry& registry);

}  // namespace Zarn::Core
