#pragma once

namespace engine {
class Engine;
}  // namespace engine

namespace TuffinWickley::Shell {

// Makes the shell usable in an engine that has the engine's, the framework's and the toolkit's
// modules already (engine::InstallModules, Zarn::InstallModules, Zarn::Toolkit::InstallModules):
// the places of the debugging configuration and of the localization controller's run state are
// made, and the shell's content types go into the engine's type registry. The executable calls
// it once, after the toolkit's.
void InstallModules(engine::Engine& engine);

}  // namespace TuffinWickley::Shell
