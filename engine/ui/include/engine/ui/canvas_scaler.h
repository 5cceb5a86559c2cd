#pragma once

#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/math/vec2.h"
#include "engine/reflect/type_builder.h"

namespace engine {

enum class ScaleMode : std::uint8_t { ConstantPixelSize, ScaleWithScreenSize };

// Sets the scale factor of the screen-mode canvas on its object, at each layout. With
// ScaleWithScreenSize the canvas keeps the reference resolution's proportions: the factor is
// the screen's width or height over the reference's, or between the two in logarithmic steps as
// `match` goes from 0 (width) to 1 (height). With ConstantPixelSize it is `scaleFactor`.
class CanvasScaler : public Behaviour {
  ENGINE_COMPONENT(CanvasScaler, "Engine.UI.CanvasScaler");

 public:
  static void Describe(TypeBuilder<CanvasScaler>& b);

  ScaleMode scaleMode() const { return _scaleMode; }
  void SetScaleMode(ScaleMode mode) { _scaleMode = mode; }
  Vec2 referenceResolution() const { return _referenceResolution; }
  // Sides below 1e-5 are taken as 1e-5.
  void SetReferenceResolution(Vec2 resolution);
  float matchWidthOrHeight() const { return _match; }
  void SetMatchWidthOrHeight(float match);
  float scaleFactor() const { return _scaleFactor; }
  void SetScaleFactor(float factor) { _scaleFactor = factor; }

  // The factor for a screen of this size.
  float ScaleFor(Vec2 screen) const;

 private:
  ScaleMode _scaleMode = ScaleMode::ScaleWithScreenSize;
  Vec2 _referenceResolution{800.0f, 600.0f};
  float _match = 0.0f;
  float _scaleFactor = 1.0f;
};

}  // namespace engine
