#pragma once

#include <array>

#include "engine/graphics/camera.h"
#include "engine/math/vec3.h"
#include "framework/services/core/world_corners.h"

namespace Zarn::Core::RectTransformExtensions {

namespace detail {

// Corners whose screen point lies on the screen (lower edges included, upper edges excluded).
// Depth is not tested, so a corner behind the camera can count.
template <WorldCornersSource RectTransform>
int CountCornersVisibleFrom(const RectTransform& rectTransform, const engine::Camera& camera) {
  const auto width = static_cast<float>(camera.pixelWidth());
  const auto height = static_cast<float>(camera.pixelHeight());
  std::array<engine::Vec3, 4> corners{};
  rectTransform.GetWorldCorners(corners);
  int visible = 0;
  for (const engine::Vec3& corner : corners) {
    const engine::Vec3 screen = camera.WorldToScreenPoint(corner);
    if (screen.x >= 0.0f && screen.x < width && screen.y >= 0.0f && screen.y < height) {
      ++visible;
    }
  }
  return visible;
}

}  // namespace detail

template <WorldCornersSource RectTransform>
bool IsFullyVisibleFrom(const RectTransform& rectTransform, const engine::Camera& camera) {
  return detail::CountCornersVisibleFrom(rectTransform, camera) == 4;
}

template <WorldCornersSource RectTransform>
bool IsVisibleFrom(const RectTransform& rectTransform, const engine::Camera& camera) {
  return detail::CountCornersVisibleFrom(rectTransform, camera) > 0;
}

}  // namespace Zarn::Core::RectTransformExtensions
