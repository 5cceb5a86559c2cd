#pragma once

#include <string>

namespace tuffin {

// What the built-in scene did while it ran, for the run's closing line.
struct DemoReport {
  int frames = 0;
  double gameSeconds = 0.0;
  long spinnerUpdates = 0;
  int blinks = 0;
  int fixedSteps = 0;
  // The scene was unloaded halfway; a run ended early may not get there.
  bool sceneChanged = false;
  bool keeperSurvivedUnload = false;
};

// The closing line in plain words, e.g. "tuffin: ran 600 frames, 10 seconds of game time with 500
// physics steps: ...".
std::string FormatSummary(const DemoReport& report);

}  // namespace tuffin
