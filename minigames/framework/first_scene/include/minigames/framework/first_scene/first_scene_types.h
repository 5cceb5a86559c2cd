#pragma once

namespace engine {
class TypeRegistry;
}

namespace TuffinWickley::Minigames {

// The first scene: its controller, the first launch's intro and their voice set.
void RegisterFrameworkFirstSceneTypes(engine::TypeRegistry& registry);

}  // namespace TuffinWickley::Minigames
