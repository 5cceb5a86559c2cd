#pragma once

namespace engine {
class Engine;
}  // namespace engine

namespace Zarn::Toolkit {

// Makes the toolkit usable in an engine that has the engine's and the framework's modules
// already (engine::InstallModules, then Zarn::InstallModules): its content types go into the
// engine's type registry, the shaders content names are registered (the coloring sprites'
// palette shader), and the shared time helper over the device's clocks is made. The executable
// calls it once, after the framework's.
void InstallModules(engine::Engine& engine);

}  // namespace Zarn::Toolkit
