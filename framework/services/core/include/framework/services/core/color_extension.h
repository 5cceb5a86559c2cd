#pragma once

#include <cstdint>
#include <string>

#include "engine/math/color.h"
#include "engine/math/vec3.h"

// Colour helpers. Bytes come from a colour by clamping to 0..1 and truncating (0.5 gives 127, not
// 128, and NaN gives 0); the 32-bit layout puts red in the lowest byte and alpha in the highest.
namespace Zarn::Core::ColorExtension {

inline engine::Color WithAlpha(engine::Color color, float alpha) {
  return {color.r, color.g, color.b, alpha};
}

// Multiplies the alpha.
inline engine::Color Blend(engine::Color color, float alpha) {
  return {color.r, color.g, color.b, color.a * alpha};
}

// Shifts hue, saturation and value each by up to +/- the matching component of `amount`
// (three draws of the engine's global generator, in that order), clamping each to 0..1; the
// result is opaque.
engine::Color RandVariate(engine::Color color, engine::Vec3 amount);

std::uint32_t ToUInt32(engine::Color color);
engine::Color ToColor(std::uint32_t color);

// "#RRGGBB" in upper-case hexadecimal; the alpha is not written.
std::string ToRGBHex(engine::Color color);

}  // namespace Zarn::Core::ColorExtension
