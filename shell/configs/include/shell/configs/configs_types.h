#pragma once

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace TuffinWickley::Configs::Common {

// Registers the shell's configuration types, so content can name them.
void RegisterShellConfigsTypes(engine::TypeRegistry& registry);

}  // namespace TuffinWickley::Configs::Common
