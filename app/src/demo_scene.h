#pragma once

#include <string>

namespace tuffin {

// What the built-in scene did while it ran, for the one-line summary.
struct DemoReport {
  int frames = 0;
  double gameSeconds = 0.0;
  long spinnerUpdates = 0;
  int blinks = 0;
  int fixedSteps = 0;
  bool keeperSurvivedUnload = false;
};

// Builds a small scene on the running engine: a persistent frame keeper, three spinners with an
// Update, and a blinker whose routine toggles a lamp twice a second, each drawn as a coloured
// square by a persistent camera. Halfway through the run the scene is unloaded, as a scene change
// would do, and the persistent keeper and camera carry on.
DemoReport RunDemoScene(int frames);

std::string FormatSummary(const DemoReport& report);

}  // namespace tuffin
