#pragma once

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace TuffinWickley::Controllers {

// Registers the composition root, so the project context's content can name it.
void RegisterShellCompositionTypes(engine::TypeRegistry& registry);

}  // namespace TuffinWickley::Controllers
