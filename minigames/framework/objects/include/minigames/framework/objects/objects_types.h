#pragma once

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace TuffinWickley::Minigames {

// Registers the animated pieces and the click relay, so content can place them.
void RegisterFrameworkObjectsTypes(engine::TypeRegistry& registry);

}  // namespace TuffinWickley::Minigames
