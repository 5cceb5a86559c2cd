// The game executable. It runs headless: frames step by exactly 1 / target frame rate.

#include <cstdio>
#include <span>
#include <string>

#include "command_line.h"
#include "demo_scene.h"
#include "engine/loop/engine.h"
#include "engine/modules/install_modules.h"
#include "engine/platform/paths.h"
#include "framework/modules/install_modules.h"

int main(int argc, char** argv) {
  std::string error;
  const auto options = tuffin::ParseCommandLine(std::span<const char* const>(argv, argc), error);
  if (!options) {
    std::fprintf(stderr, "tuffin: %s\n%s", error.c_str(), tuffin::Usage().c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(tuffin::Usage().c_str(), stdout);
    return 0;
  }
  if (options->dataRoot) {
    engine::Paths::SetDataRoot(*options->dataRoot);
  }

  engine::Engine engine;
  engine::InstallModules(engine);
  Zarn::Core::InstallModules(engine);
  const auto report = tuffin::RunDemoScene(options->frames);
  engine.Shutdown();

  std::puts(tuffin::FormatSummary(report).c_str());
  return 0;
}
