#pragma once

#include <span>

#include "engine/math/vec3.h"

namespace TuffinWickley::Utils::PathUtil {

// The length of the polyline through the points: the distances between consecutive points
// added up; 0 for fewer than two.
float TotalMagnitude(std::span<const engine::Vec3> vectorArray);

}  // namespace TuffinWickley::Utils::PathUtil
