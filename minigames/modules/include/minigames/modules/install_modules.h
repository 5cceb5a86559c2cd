#pragma once

namespace engine {
class Engine;
}  // namespace engine

namespace TuffinWickley::Minigames {

// Makes the minigames usable in an engine that has the modules of every layer below already
// (engine::InstallModules, Zarn::InstallModules, Zarn::Toolkit::InstallModules,
// TuffinWickley::Shell::InstallModules): each minigame library's content types go into the
// engine's type registry. The executable calls it once, after the shell's.
void InstallModules(engine::Engine& engine);

}  // namespace TuffinWickley::Minigames
