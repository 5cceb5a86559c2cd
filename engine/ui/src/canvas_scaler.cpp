/*
 * Works out how much a canvas is scaled for a given screen size. ScaleFor returns either the fixed
 * factor or a blend of the width and height ratios to the reference resolution. It applies the
 * limits of the setters again, because Describe registers the raw fields.
 */
#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

void CanvasScaler::Describe(TypeBuilder<CanvasScaler>& b) {
  b.name("Engine.UI.CanvasScaler")
      .field("scaleMode", &CanvasScaler::_scaleMode)
      .field("referenceResolution", &CanvasScaler::_referenceResolution)
      .field("matchWidthOrHeight", &CanvasScaler::_match)
      .field("scaleFactor", &CanvasScaler::_scaleFactor);
}

void CanvasScaler::SetReferenceResolution(Vec2 resolution) {
  constexpr float kSmallest = 1e-5f;
  // A NaN or infinite side becomes 1, and zero or negative sides rise to the minimum, so the later
  // division is by a positive number.
  _referenceResolution = {std::isfinite(resolution.x) ? std::max(resolution.x, kSmallest) : 1.0f,
                          std::isfinite(resolution.y) ? std::max(resolution.y, kSmallest) : 1.0f};
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
  _match = std::isnan(match) ? 0.0f : Mathf::Clamp01(match);
}

float CanvasScaler::ScaleFor(Vec2 screen) const {
  if (_scaleMode == ScaleMode::ConstantPixelSize) return _scaleFactor;
  constexpr float kSmallest = 1e-5f;
  const float referenceWidth = std::max(_referenceResolution.x, kSmallest);
  const float referenceHeight = std::max(_referenceResolution.y, kSmallest);
  // Averaged in powers of two, so a screen twice as wide and half as high scales by one.
  const float logWidth = std::log2(std::max(screen.x, kSmallest) / referenceWidth);
  const float logHeight = std::log2(std::max(screen.y, kSmallest) / referenceHeight);
  // With reference 1000x1000, screen 4000x1000 and match 0.5, the logs are 2 and 0, their blend is
  // 1 and the scale is 2.
  return std::exp2(logWidth + (logHeight - logWidth) * Mathf::Clamp01(_match));
}

}  // namespace engine
