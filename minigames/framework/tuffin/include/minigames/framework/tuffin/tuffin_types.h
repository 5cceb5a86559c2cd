#pragma once

namespace engine {
class TypeRegistry;
}

namespace TuffinWickley::Minigames {

// The title character's content types.
void RegisterFrameworkTuffinTypes(engine::TypeRegistry& registry);

}  // namespace TuffinWickley::Minigames
