#pragma once

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace TuffinWickley::Configs::Tasks {

// Registers the task configurations and the shared content configurations, so content can name
// them.
void RegisterShellContentConfigsTypes(engine::TypeRegistry& registry);

}  // namespace TuffinWickley::Configs::Tasks
