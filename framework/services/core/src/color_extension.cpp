/*
 * Converts colors between floats, packed 32-bit integers and hex text, and varies a color at
 * random. The variation goes through HSV and back, so hue, saturation and value each move by their
 * own amount. Packing and hex text share ToByte, so both clamp and truncate alike.
 */
#include "framework/services/core/color_extension.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/runtime/random.h"
#include "engine/text/composite_format.h"

namespace Zarn::Core::ColorExtension {
namespace {

std::uint32_t ToByte(float f) {
  if (!(f > 0.0f)) {
    return 0;  // negative, zero and NaN
  }
  // Truncates rather than rounds: 0.5 gives 127.5 and so 127. The cap at 1 keeps the result within
  // one byte, which the shifts in ToUInt32 rely on.
  return static_cast<std::uint32_t>(std::min(f, 1.0f) * 255.0f);
}

struct Hsv {
  float h;
  float s;
  float v;
};

// Hue as a fraction of the full circle.
Hsv RgbToHsv(float r, float g, float b) {
  const float max = std::max({r, g, b});
  const float min = std::min({r, g, b});
  const float delta = max - min;
  Hsv hsv{0.0f, 0.0f, max};
  if (max > 0.0f) {
    hsv.s = delta / max;
  }
  // A gray has no delta to divide by and keeps hue 0.
  if (delta > 0.0f) {
    float sector;
    if (max == r) {
      sector = (g - b) / delta;
    } else if (max == g) {
      sector = 2.0f + (b - r) / delta;
    } else {
      sector = 4.0f + (r - g) / delta;
    }
    hsv.h = sector / 6.0f;
    // Red with more blue than green lands below zero: (1, 0, 0.5) gives sector -0.5, hue about
    // -0.083, wrapped to about 0.917.
    if (hsv.h < 0.0f) {
      hsv.h += 1.0f;
    }
  }
  return hsv;
}

engine::Color HsvToRgb(Hsv hsv) {
  if (hsv.s == 0.0f) {
    return {hsv.v, hsv.v, hsv.v, 1.0f};
  }
  const float scaled = hsv.h * 6.0f;
  const float sectorFloor = std::floor(scaled);
  const float f = scaled - sectorFloor;
  // p is the lowest channel; across a sector q falls and t rises. Hue 0.25 at full saturation and
  // value gives scaled 1.5, f 0.5 and q 0.5, so case 1 returns (0.5, 1, 0).
  const float p = hsv.v * (1.0f - hsv.s);
  const float q = hsv.v * (1.0f - hsv.s * f);
  const float t = hsv.v * (1.0f - hsv.s * (1.0f - f));
  switch (static_cast<int>(sectorFloor) % 6) {  // a hue of exactly 1 wraps to red
    case 0:
      return {hsv.v, t, p, 1.0f};
    case 1:
      return {q, hsv.v, p, 1.0f};
    case 2:
      return {p, hsv.v, t, 1.0f};
    case 3:
      return {p, q, hsv.v, 1.0f};
    case 4:
      return {t, p, hsv.v, 1.0f};
    default:
      return {hsv.v, p, q, 1.0f};
  }
}

}  // namespace

// The result has alpha 1 whatever the input's alpha, since HSV does not carry it.
engine::Color RandVariate(engine::Color color, engine::Vec3 amount) {
  Hsv hsv = RgbToHsv(color.r, color.g, color.b);
  auto& random = engine::Random::Global();
  const float r1 = random.Value();
  const float r2 = random.Value();
  const float r3 = random.Value();
  // Draws of 0, 0.5 and 1 scale the amount by 1, 0 and -1. Hue is clamped, not wrapped, so a shift
  // stops at either end of the circle.
  hsv.h = engine::Mathf::Clamp01(hsv.h + amount.x * (1.0f - 2.0f * r1));
  hsv.s = engine::Mathf::Clamp01(hsv.s + amount.y * (1.0f - 2.0f * r2));
  hsv.v = engine::Mathf::Clamp01(hsv.v + amount.z * (1.0f - 2.0f * r3));
  return HsvToRgb(hsv);
}

// Red sits in the lowest byte and alpha in the highest: opaque red is 0xFF0000FF. ToColor unpacks
// the same layout.
std::uint32_t ToUInt32(engine::Color color) {
  return ToByte(color.r) | (ToByte(color.g) << 8) | (ToByte(color.b) << 16) |
         (ToByte(color.a) << 24);
}

engine::Color ToColor(std::uint32_t color) {
  return {
      static_cast<float>(color & 0xFFu) / 255.0f, static_cast<float>((color >> 8) & 0xFFu) / 255.0f,
      static_cast<float>((color >> 16) & 0xFFu) / 255.0f, static_cast<float>(color >> 24) / 255.0f};
}

std::string ToRGBHex(engine::Color color) {
  return engine::CompositeFormat("#{0:X2}{1:X2}{2:X2}", ToByte(color.r), ToByte(color.g),
                                 ToByte(color.b));
}

}  // namespace Zarn::Core::ColorExtension
