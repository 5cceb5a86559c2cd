#pragma once

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace TuffinWickley::Controllers {

// Registers the localization controller and the language and month tools, so content can name
// them and injection the controller.
void RegisterShellLocalizationTypes(engine::TypeRegistry& registry);

}  // namespace TuffinWickley::Controllers
