#pragma once

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace TuffinWickley::Controllers {

// Registers the loading controller and the scene controller base, so content can place them.
void RegisterShellScenesTypes(engine::TypeRegistry& registry);

}  // namespace TuffinWickley::Controllers
