/*
 * Converts a float colour to premultiplied bytes by truncation: red 1 at alpha 0.5 gives 127.5,
 * stored as 127.
 */
#include "toolkit/coloring/rgba_color.h"

#include <cmath>

namespace Zarn::Game::Coloring::Core {

namespace {

std::uint8_t LowByteOfIntegerPart(float value) {
  if (!(std::fabs(value) < 2147483648.0f)) return 0;  // also NaN
  // Values outside a byte wrap rather than clamp: 300 becomes 44 and -1 becomes 255.
  return static_cast<std::uint8_t>(static_cast<std::uint32_t>(static_cast<std::int32_t>(value)));
}

}  // namespace

RGBAColor::RGBAColor(engine::Color color)
    : RGBAColor(LowByteOfIntegerPart(color.r * color.a * 255.0f),
                LowByteOfIntegerPart(color.g * color.a * 255.0f),
                LowByteOfIntegerPart(color.b * color.a * 255.0f),
                LowByteOfIntegerPart(color.a * 255.0f)) {}

}  // namespace Zarn::Game::Coloring::Core
