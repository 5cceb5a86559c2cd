#pragma once

// What fuzz targets assert about the results of an input.

#include "engine/math/vec3.h"

namespace engine::fuzz {

// Ends the run as a crash when `condition` is false, so that libFuzzer reports the input that
// broke the invariant and keeps it as an artifact.
void Require(bool condition);

// Inputs carry any float. Up to this magnitude a value is one content plausibly holds, and a target
// expects finite results from it; beyond it a result may overflow as a real scene's would.
inline constexpr float kSaneMagnitude = 1e4f;

// Finite and at most kSaneMagnitude from zero (each coordinate, for a vector).
[[nodiscard]] bool IsSane(float value);
[[nodiscard]] bool IsSane(Vec3 v);

[[nodiscard]] bool IsFinite(Vec3 v);

}  // namespace engine::fuzz
