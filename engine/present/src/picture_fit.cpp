/*
 * Fits the screen's picture into a window, and maps window points back through that rectangle to
 * screen points, turning y from downwards to upwards on the way.
 */
#include "engine/present/picture_fit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

PictureRect FitPicture(int screenWidth, int screenHeight, int windowWidth, int windowHeight) {
  if (screenWidth <= 0 || screenHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) return {};
  // Compared in whole numbers, so a window of exactly the screen's aspect has no bar at all.
  const std::int64_t across = std::int64_t{windowWidth} * screenHeight;
  // Cross-multiplied aspects: 1920 x 1080 in 2560 x 1080 gives across 2764800 and down 2073600, so
  // the height limits.
  const std::int64_t down = std::int64_t{windowHeight} * screenWidth;
  PictureRect picture;
  if (across <= down) {  // the width limits: bars above and below
    picture.width = windowWidth;
    picture.height = static_cast<int>(std::max<std::int64_t>(
        1, (std::int64_t{windowWidth} * screenHeight + screenWidth / 2) / screenWidth));
  } else {  // the height limits: bars left and right
    picture.height = windowHeight;
    // Half the divisor is added to round to the nearest pixel: 1080 x 1920 in a window 1080 high
    // gives (1166400 + 960) / 1920 = 608.
    picture.width = static_cast<int>(std::max<std::int64_t>(
        1, (std::int64_t{windowHeight} * screenWidth + screenHeight / 2) / screenHeight));
  }
  picture.width = std::min(picture.width, windowWidth);
  picture.height = std::min(picture.height, windowHeight);
  picture.x = (windowWidth - picture.width) / 2;
  picture.y = (windowHeight - picture.height) / 2;
  return picture;
}

Vec2 WindowToScreen(Vec2 window, const PictureRect& picture, int screenWidth, int screenHeight) {
  if (picture.width <= 0 || picture.height <= 0) return {};
  const float width = static_cast<float>(screenWidth);
  const float height = static_cast<float>(screenHeight);
  const float x =
      (window.x - static_cast<float>(picture.x)) * width / static_cast<float>(picture.width);
  const float fromTop =
      (window.y - static_cast<float>(picture.y)) * height / static_cast<float>(picture.height);
  // A point on a bar lands on the screen's nearest edge, so a drag that leaves the picture still
  // has a valid position.
  return {std::clamp(x, 0.0f, width), std::clamp(height - fromTop, 0.0f, height)};
}

}  // namespace engine
