#pragma once

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace TuffinWickley::Minigames {

// Registers the minigame menu button, so content can place it.
void RegisterFrameworkMenuButtonTypes(engine::TypeRegistry& registry);

}  // namespace TuffinWickley::Minigames
