#pragma once

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace TuffinWickley::Minigames {

// Registers the line-art picture asset, so content can name it.
void RegisterCreativeLineArtTypes(engine::TypeRegistry& registry);

}  // namespace TuffinWickley::Minigames
