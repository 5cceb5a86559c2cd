#pragma once

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace TuffinWickley::Controllers {

// Registers the tutorials controller and the tutorial components, so content can place them.
void RegisterShellTutorialsTypes(engine::TypeRegistry& registry);

}  // namespace TuffinWickley::Controllers
