#pragma once

#include <cstdint>

namespace Zarn::Game::Coloring::Core::detail {

// What a visit of the spiral decides.
enum class SpiralStep { GoOn, Stop };

// Visits (startX + ox, startY + oy) for `steps` offsets along a square spiral turning
// counter-clockwise: (0, 0), (1, 0), (1, 1), (0, 1), (-1, 1), (-1, 0), (-1, -1), (0, -1),
// (1, -1), (2, -1), (2, 0), ... until `visit` says Stop. Whether a position lies inside the
// picture is the visitor's to judge. True when a visit stopped the walk.
template <class Visit>
bool SpiralSearch(std::int32_t startX, std::int32_t startY, std::int64_t steps, Visit&& visit) {
  std::int64_t ox = 0;
  std::int64_t oy = 0;
  std::int64_t sx = 0;
  std::int64_t sy = -1;
  for (std::int64_t i = 0; i < steps; ++i) {
    if (visit(startX + ox, startY + oy) == SpiralStep::Stop) return true;
    if (ox == oy || (ox < 0 && ox == -oy) || (ox > 0 && ox == 1 - oy)) {
      const std::int64_t turned = sx;
      sx = -sy;
      sy = turned;
    }
    ox += sx;
    oy += sy;
  }
  return false;
}

}  // namespace Zarn::Game::Coloring::Core::detail
