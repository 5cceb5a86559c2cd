#pragma once

#include <string>
#include <string_view>

#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/reflect/program_types.h"
#include "engine/reflect/type_registry.h"
#include "shell/testing/shell_test_engine.h"

namespace TuffinWickley::Minigames::testing {

// The shell's test fixture with the content types of the minigame libraries a suite names:
//   class PainterTest : public MinigamesTestEngine<RegisterCreativeLineArtTypes> {};
// A library's tests thus link only the libraries they use, never every minigame; the content
// test of the whole game installs them all (minigames/modules).
template <void (*... Register)(engine::TypeRegistry&)>
class MinigamesTestEngine : public Shell::testing::ShellTestEngine {
 protected:
  void InstallModules(engine::Engine& made) override {
    ShellTestEngine::InstallModules(made);
    engine::TypeRegistry& types = engine::ProgramTypes::Registry();
    (Register(types), ...);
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
