#pragma once

#include <string>
#include <string_view>

#include "engine/log/log.h"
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

  // The last line logged that starts with `prefix`; empty when there is none.
  std::string LastLogLine(std::string_view prefix) {
    std::string line;
    for (const engine::LogRecord& record : logs().Records()) {
      if (record.message.starts_with(prefix)) line = record.message;
    }
    return line;
  }
};

}  // namespace TuffinWickley::Minigames::testing
