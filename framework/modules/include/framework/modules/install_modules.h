#pragma once

namespace engine {
class Engine;
}

namespace Zarn {

// Installs the framework's modules into an engine that has the engine's modules already, in this
// fixed order:
//   1. storage (default store, cipher settings, record exception event)
//   2. analytics (the facade's bookkeeping and its configuration loader)
//   3. legacy storage (the earlier layout's default store and exception event)
//   4. sign-in (the facade's bookkeeping and its configuration loader)
// The executable and the framework's test fixtures call it once, after engine::InstallModules.
void InstallModules(engine::Engine& engine);

}  // namespace Zarn
