#pragma once

namespace engine {
class Engine;
}

namespace Zarn {

// Installs the framework's modules into an engine that has the engine's own already
// (engine::InstallModules), in this fixed order:
//   1. the promise runtime (frames, planner, global timeline, queued synchronization contexts)
//   2. storage (default store, cipher settings, record exception event)
//   3. analytics (the facade's bookkeeping, its configuration loader, the SDK stand-ins)
//   4. legacy storage (the earlier layout's default store and exception event)
//   5. sign-in (the facade's bookkeeping and its configuration loader)
//   6. the framework's content types, into the engine's type registry
// The framework's end-of-frame collection and its shutdown steps therefore always run after the
// engine modules' handlers of the same phase. The executable and the framework's test fixtures
// call it once, right after engine::InstallModules.
void InstallModules(engine::Engine& engine);

}  // namespace Zarn
