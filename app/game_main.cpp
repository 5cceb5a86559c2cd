// The game executable. It runs headless: frames step by exactly 1 / target frame rate. With
// --sound the sound device plays the engine's voices, which paces the frames to real time.

#include <cstdio>
#include <span>
#include <string>

#include "command_line.h"
#include "demo_scene.h"
#include "engine/audio_device/audio_device.h"
#include "engine/loop/engine.h"
#include "engine/modules/install_modules.h"
#include "engine/platform/file_error.h"
#include "engine/platform/paths.h"
#include "framework/modules/install_modules.h"
#include "screenshot.h"
#include "toolkit/coloring/sprites/coloring_shaders.h"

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
  engine::Engine engine;
  engine::InstallModules(engine);
  Zarn::InstallModules(engine);
  if (options->sound) engine::AudioDevice::Install(engine);  // without a device: silent, logged
  Zarn::Fx::Sprites::Coloring::ColoringShaders::Register();
  // The data root is set up before anything runs, so a root that cannot be used ends the run
  // here with a clear message rather than as a save that fails later.
  try {
    if (options->dataRoot) {
      engine::Paths::SetDataRoot(*options->dataRoot);
    } else {
      static_cast<void>(engine::Paths::dataRoot());
    }
  } catch (const engine::FileError& unusable) {
    std::fprintf(stderr, "tuffin: cannot use data root %s: %s\n", unusable.path().c_str(),
                 unusable.code().message().c_str());
    return 1;
  }

  const tuffin::Screenshot screenshot(options->screenshot);
  const auto report = tuffin::RunDemoScene(options->frames);
  const bool shotWritten = screenshot.Write();
  engine.Shutdown();

  std::puts(tuffin::FormatSummary(report).c_str());
  return shotWritten ? 0 : 1;
}
