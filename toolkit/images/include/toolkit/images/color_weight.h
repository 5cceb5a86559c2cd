#pragma once

#include "engine/math/color.h"

namespace Zarn::Fx::Sprites {

// The running sums of a weighted average of colours.
class ColorWeight {
 public:
  // Adds colorValue * weightValue to the colour sum and weightValue to the weight.
  void AddColor(engine::Color colorValue, float weightValue) {
    color += colorValue * weightValue;
    weight += weightValue;
  }
  // The average: the colour sum divided by the weight (infinite or NaN while the weight is 0).
  engine::Color value() const { return color / weight; }
  void Clear() {
    color = engine::Color::clear;
    weight = 0.0f;
  }

  engine::Color color = engine::Color::clear;
  float weight = 0.0f;
};

}  // namespace Zarn::Fx::Sprites
