/*
 * Gives the smallest rectangle around a sprite's texture coordinates.
 */
#include "toolkit/tracing/sprite_uv_rect_extension.h"

#include <algorithm>

#include "engine/graphics/sprite.h"
#include "engine/math/vec2.h"

namespace Zarn::Game::LearnWrite::SpriteUVRectExtension {

engine::Rect GetUVRect(const engine::Sprite& sprite) {
  // Starts inverted, so the first coordinate within [0, 1] sets both the lower and the upper
  // bound.
  float xMin = 1.0f;
  float yMin = 1.0f;
  float xMax = 0.0f;
  float yMax = 0.0f;
  for (const engine::Vec2 uv : sprite.uv()) {
    xMin = std::min(xMin, uv.x);
    yMin = std::min(yMin, uv.y);
    xMax = std::max(xMax, uv.x);
    yMax = std::max(yMax, uv.y);
  }
  return {xMin, yMin, xMax - xMin, yMax - yMin};
}

}  // namespace Zarn::Game::LearnWrite::SpriteUVRectExtension
