#pragma once

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace TuffinWickley::Extensions {

// Registers the camera injector, so content can place it on canvases.
void RegisterShellExtensionsTypes(engine::TypeRegistry& registry);

}  // namespace TuffinWickley::Extensions
