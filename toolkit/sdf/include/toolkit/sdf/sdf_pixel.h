#pragma once

#include "engine/math/color.h"
#include "engine/math/mathf.h"
#include "engine/math/vec2.h"

namespace Zarn::Fx::Sprites::SdfPipeline {

// One pixel of a distance transform: the coverage it works on, its distance to the outline and
// the offset to the edge pixel that distance was measured from, with the ramps made from it.
struct SdfPixel {
  SdfPixel() = default;
  SdfPixel(engine::Color source, bool inverseAlpha)
      : sourceColor(source), alpha(inverseAlpha ? 1.0f - source.a : source.a) {}

  void CalcInAlpha(float inScale) { inAlpha = engine::Mathf::Clamp01(distance * inScale); }
  void CalcOutAlpha(float outScale) { outAlpha = engine::Mathf::Clamp01(distance * outScale); }
  // 0.5 on the outline, up to 1 inside and down to 0 outside.
  void CalcResultAlpha() { resultAlpha = (inAlpha - outAlpha) * 0.5f + 0.5f; }

  engine::Color sourceColor;
  float inAlpha = 0.0f;
  float outAlpha = 0.0f;
  float resultAlpha = 0.0f;
  // The coverage: the source alpha, or 1 minus it when inverted.
  float alpha = 0.0f;
  // In pixels, to the outline.
  float distance = 0.0f;
  // The unit direction of the alpha gradient at an edge pixel, or (0, 0).
  engine::Vec2 gradient;
  // The nearest known edge pixel is at (x - dX, y - dY); (0, 0) is the pixel itself.
  int dX = 0;
  int dY = 0;
};

}  // namespace Zarn::Fx::Sprites::SdfPipeline
