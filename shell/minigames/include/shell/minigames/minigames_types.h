#pragma once

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace TuffinWickley::Controllers {

// Registers the minigames controller and the launcher button, so content can place them.
void RegisterShellMinigamesTypes(engine::TypeRegistry& registry);

}  // namespace TuffinWickley::Controllers
