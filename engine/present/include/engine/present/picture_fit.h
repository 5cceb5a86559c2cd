#pragma once

// Where the screen's picture sits in a window of another size: scaled as large as it fits with its
// aspect kept, centred, with black bars on the two sides it does not fill (letterbox). And the
// way back, from a point in the window to the screen point under it.

#include "engine/math/vec2.h"

namespace engine {

// In window pixels, from the window's top-left corner.
struct PictureRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool operator==(const PictureRect&) const = default;
};

// The picture of a screen `screenWidth` x `screenHeight` in a window `windowWidth` x
// `windowHeight`; empty (all zero) when either size is not positive.
PictureRect FitPicture(int screenWidth, int screenHeight, int windowWidth, int windowHeight);

// The screen point (pixels from the screen's bottom-left corner, as touches have them) under the
// window point `window` (pixels from the window's top-left corner; a pixel's centre is at +0.5).
// Points on the bars land on the nearest edge of the screen, as a finger cannot leave a phone's
// screen. The origin when the picture is empty.
Vec2 WindowToScreen(Vec2 window, const PictureRect& picture, int screenWidth, int screenHeight);

}  // namespace engine
