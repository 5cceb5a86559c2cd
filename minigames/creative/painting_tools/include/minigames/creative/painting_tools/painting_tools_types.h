#pragma once

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace TuffinWickley::Minigames {

// Registers the tool records, palettes, pattern sets and stamp placers of the three painter
// families, so content can name them.
void RegisterCreativePaintingToolsTypes(engine::TypeRegistry& registry);

}  // namespace TuffinWickley::Minigames
