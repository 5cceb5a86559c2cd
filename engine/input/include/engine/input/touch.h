#pragma once

#include <cstdint>

#include "engine/math/vec2.h"

namespace engine {

enum class TouchPhase : std::uint8_t {
  Began,       // the finger went down in this frame
  Moved,       // it moved since the last frame
  Stationary,  // it is down and did not move
  Ended,       // it lifted in this frame
  Canceled,    // the system took it away (the touch ends without a release of its own)
};

// One finger on the screen in this frame. Positions are in pixels from the bottom-left corner.
struct Touch {
  int fingerId = 0;
  Vec2 position;
  Vec2 delta;  // since the last frame
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
