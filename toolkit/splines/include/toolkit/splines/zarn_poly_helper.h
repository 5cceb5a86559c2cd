#pragma once

#include <span>

#include "engine/math/vec3.h"
#include "toolkit/splines/bezier_curve.h"

namespace Zarn::Splines::ZarnPolyHelper {

// Even-odd test whether position lies inside the outline the curves draw, along a scan line
// through position parallel to x: in the x-z plane (IsPointInside) or the x-y plane
// (IsPointInsideY). The crossings of the scan line, sorted by x, pair up as inside, outside,
// inside, ...; the first pair whose x range holds position.x decides, and none means outside.
// A crossing at a point that is not a number (a segment too large for floats) is left out.
bool IsPointInside(std::span<const Core::BezierCurve> curves, engine::Vec3 position);
bool IsPointInsideY(std::span<const Core::BezierCurve> curves, engine::Vec3 position);

// Orders points by x: 1 when a.x > b.x, −1 when a.x < b.x, else 0.
int Comparison(engine::Vec3 a, engine::Vec3 b);

}  // namespace Zarn::Splines::ZarnPolyHelper
