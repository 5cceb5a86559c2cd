#pragma once

namespace engine {
class Engine;
}

namespace Zarn::Core {

// Installs the framework's modules into an engine that has the engine's own already
// (engine::InstallModules), in this fixed order:
//   1. the promise runtime (frames, planner, global timeline, queued synchronization contexts)
// The framework's end-of-frame collection and its shutdown steps therefore always run after the
// engine modules' handlers of the same phase. The executable and the test fixtures of higher
// layers call it once, right after engine::InstallModules.
void InstallModules(engine::Engine& engine);

}  // namespace Zarn::Core
