#pragma once

#include <functional>

#include "demo_report.h"

namespace tuffin {

// Runs up to `frames` frames (a negative count: until the run is ended); false when the run was
// ended early (the window was closed).
using FrameRunner = std::function<bool(int frames)>;

// Builds a small scene on the running engine: a persistent frame keeper, three spinners with an
// Update, and a blinker whose routine toggles a lamp twice a second, each drawn as a coloured
// square by a persistent camera. Halfway through the run (after `kOpenEndedHalf` frames in a run
// without an end, `frames` negative) the scene is unloaded, as a scene change would do, and the
// persistent keeper and camera carry on. `run` runs the frames.
inline constexpr int kOpenEndedHalf = 300;
DemoReport RunDemoScene(int frames, const FrameRunner& run);

}  // namespace tuffin
