#pragma once

#include <filesystem>
#include <string>

#include "demo_scene.h"

namespace tuffin {

// How a development start went: the scene the run ended in, or why it could not start.
struct StartSceneReport {
  int frames = 0;
  std::string activeScene;
  std::string error;  // empty when the scene started
};

// Opens the content folder and begins the run in `scene` through the scene manager's
// development start, then runs `frames` frames (a negative count: until the run is ended).
StartSceneReport RunStartScene(const std::filesystem::path& content, const std::string& scene,
                               int frames, const FrameRunner& run);

// The closing line, e.g. "tuffin: ran 600 frames in scene Garden".
std::string FormatSummary(const StartSceneReport& report);

}  // namespace tuffin
