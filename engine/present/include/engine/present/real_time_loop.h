#pragma once

// The frame loop of a windowed run: frames of 1 / App::targetFrameRate, as a headless run has
// them, each followed by a wait to the next frame's deadline, so game time keeps pace with the
// clock on the wall. The loop ends when the application asks to quit (closing the window does).

#include "engine/loop/fwd.h"
#include "engine/present/frame_pacer.h"

namespace engine {

class RealTimeLoop {
 public:
  explicit RealTimeLoop(Engine& engine) : _engine(engine) {}

  // Runs up to `frames` frames (a negative count: until a quit is asked for); false when a quit
  // ended it early, or had been asked for before.
  bool Run(int frames);

 private:
  Engine& _engine;
  FramePacer _pacer;
};

}  // namespace engine
