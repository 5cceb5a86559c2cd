// The game executable. It runs headless: frames step by exactly 1 / target frame rate. With
// --sound the sound device plays the engine's voices, which paces the frames to real time. With
// --window the game shows in a window and takes its mouse and fingers, with sound, frames keep to
// real time, and closing the window ends the run as a phone ends an app: paused, then shut down.
// It plays the game's content (or the folder --content names) from its first build scene, or with
// --start-scene from that scene, as a development start.

#include <cstdio>
#include <span>
#include <string>

#include "command_line.h"
#include "engine/audio_device/audio_device.h"
#include "engine/loop/engine.h"
#include "engine/modules/install_modules.h"
#include "engine/platform/file_error.h"
#include "engine/platform/paths.h"
#include "engine/present/real_time_loop.h"
#include "engine/present/window.h"
#include "framework/modules/install_modules.h"
#include "game_run.h"
#include "minigames/modules/install_modules.h"
#include "screenshot.h"
#include "shell/modules/install_modules.h"
#include "toolkit/modules/install_modules.h"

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
  // A windowed run is for a person, who hears it too. Without a device: silent, logged.
  Zarn::Toolkit::InstallModules(engine);
  TuffinWickley::Shell::InstallModules(engine);
  TuffinWickley::Minigames::InstallModules(engine);
  if (options->sound || options->window) engine::AudioDevice::Install(engine);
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

  // Without a display the window is refused (logged) and the run goes on headless, for as long
  // as a headless run lasts.
  const bool windowed = options->window && engine::Window::Install(engine);
  const int frames = options->frames.value_or(windowed ? -1 : tuffin::CommandLine::kHeadlessFrames);
  engine::RealTimeLoop realTime(engine);
  const tuffin::FrameRunner run = [&](int count) {
    if (windowed) return realTime.Run(count);
    engine.RunFrames(count);
    return true;
  };

  const tuffin::Screenshot screenshot(options->screenshot);
  // The cache the build makes belongs to the game's own content; another folder plays without.
  const tuffin::GameContent content =
      options->content ? tuffin::GameContent{*options->content, std::nullopt}
                       : tuffin::GameContent{TUFFIN_GAME_CONTENT, TUFFIN_GAME_CONTENT_CACHE};
  const auto report = tuffin::RunGame(content, options->startScene, frames, run);
  if (!report.error.empty()) {
    engine.Shutdown();
    std::fprintf(stderr, "%s\n", tuffin::FormatSummary(report).c_str());
    return 1;
  }
  const bool shotWritten = screenshot.Write();
  engine.Shutdown();
  std::puts(tuffin::FormatSummary(report).c_str());
  return shotWritten ? 0 : 1;
}
