#pragma once

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace TuffinWickley::Debugging {

// Registers the debugging configuration, the debugging controller and the debug-only object,
// so content can name them.
void RegisterShellDebuggingTypes(engine::TypeRegistry& registry);

}  // namespace TuffinWickley::Debugging
