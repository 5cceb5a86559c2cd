#pragma once

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace TuffinWickley::Controllers::Collections {

// Registers the collections controller, so the project context's content can name it.
void RegisterShellCollectionsTypes(engine::TypeRegistry& registry);

}  // namespace TuffinWickley::Controllers::Collections
