#pragma once

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace TuffinWickley::Controllers::Assets {

// Registers the assets controller, the localized reference and the localized spoken lines, so
// content can name them and injection the controller.
void RegisterShellAssetsTypes(engine::TypeRegistry& registry);

}  // namespace TuffinWickley::Controllers::Assets
