#pragma once

// Path tweens: the transform travels from where it is when the tween starts through each
// waypoint, at constant speed along the path (the ease shapes the pace over the whole path).

#include <span>

#include "engine/core/transform.h"
#include "engine/tween/path_curve.h"
#include "engine/tween/tween_handle.h"

namespace engine {

// World position.
TweenHandle TweenPath(Transform& transform, std::span<const Vec3> waypoints, double duration,
                      PathType type = PathType::Linear, PathMode mode = PathMode::Full3D,
                      int resolution = PathCurve::kDefaultResolution);
// Local position; the waypoints are local too.
TweenHandle TweenLocalPath(Transform& transform, std::span<const Vec3> waypoints, double duration,
                           PathType type = PathType::Linear, PathMode mode = PathMode::Full3D,
                           int resolution = PathCurve::kDefaultResolution);

}  // namespace engine
