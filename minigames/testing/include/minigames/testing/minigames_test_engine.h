#pragma once

#include "engine/loop/engine.h"
#include "minigames/modules/install_modules.h"
#include "shell/testing/shell_test_engine.h"

namespace TuffinWickley::Minigames::testing {

// The shell's test fixture with the minigames' modules installed too, in the executable's order.
class MinigamesTestEngine : public Shell::testing::ShellTestEngine {
 protected:
  void InstallModules(engine::Engine& made) override {
    ShellTestEngine::InstallModules(made);
    Minigames::InstallModules(made);
  }
};

}  // namespace TuffinWickley::Minigames::testing
