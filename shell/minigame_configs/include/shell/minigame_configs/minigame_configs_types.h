#pragma once

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace TuffinWickley::Configs::Minigames {

// Registers the minigame, block, level, tutorial, collectible, ecology and topic
// configurations, so content can name them.
void RegisterShellMinigameConfigsTypes(engine::TypeRegistry& registry);

}  // namespace TuffinWickley::Configs::Minigames
