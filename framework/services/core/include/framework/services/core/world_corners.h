#pragma once

#include <array>
#include <concepts>

#include "engine/math/vec3.h"

namespace Zarn::Core {

// A UI rectangle that can tell the world positions of its four corners (bottom-left, top-left,
// top-right, bottom-right), as the engine's rect transform does.
template <class R>
concept WorldCornersSource = requires(const R& rect, std::array<engine::Vec3, 4>& corners) {
  rect.GetWorldCorners(corners);
};

}  // namespace Zarn::Core
