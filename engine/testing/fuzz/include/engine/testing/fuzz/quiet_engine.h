#pragma once

// The engine a libFuzzer target runs its inputs in.

#include <functional>

namespace engine {
class Engine;
}

namespace engine::fuzz {

// Installs a target's modules into its engine: engine::InstallModules, the few a target picks, or
// nothing for a target that only needs engine objects to exist.
using ModuleInstaller = std::function<void(Engine&)>;

// Turns the log off stderr (bad input is logged on purpose, and at thousands of inputs a second
// the lines would bury libFuzzer's own report), then makes an engine with `install`'s modules.
// Set-up costs far more than one input, so a target makes it once and keeps it for the process:
//   static engine::Engine& engine = engine::fuzz::MakeQuietEngine(engine::InstallModules);
// The engine is never destroyed, so its teardown cannot run at exit after statics it reaches;
// the static keeps it reachable, so the leak checker does not report it either.
[[nodiscard]] Engine& MakeQuietEngine(const ModuleInstaller& install = {});

}  // namespace engine::fuzz
