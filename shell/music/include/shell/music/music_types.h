#pragma once

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace TuffinWickley::Controllers {

// Registers the music player, so content can place it.
void RegisterShellMusicTypes(engine::TypeRegistry& registry);

}  // namespace TuffinWickley::Controllers
