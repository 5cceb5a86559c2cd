/*
 * Measures, interpolates, draws and clamps between two float ends.
 */
#include "framework/services/core/range_float.h"

#include <cmath>

#include "engine/math/mathf.h"
#include "engine/runtime/random.h"

namespace Zarn::Core {

float RangeFloat::length() const { return std::fabs(max - min); }

float RangeFloat::Lerp(float t) const { return min + engine::Mathf::Clamp01(t) * (max - min); }

// Not clamped, unlike Lerp: on 2..4 the value 5 gives 1.5. The two ends must differ.
float RangeFloat::UnLerp(float value) const { return (value - min) / (max - min); }

float RangeFloat::Random() const { return engine::Random::Global().Range(min, max); }

float RangeFloat::Clamp(float value) const { return engine::Mathf::Clamp(value, min, max); }

}  // namespace Zarn::Core
