#pragma once

// Fitting sprites into rectangles given in world units.

#include "engine/core/transform.h"
#include "engine/graphics/sprite.h"
#include "engine/math/rect.h"

namespace TuffinWickley::Helpers::RectHelper {

// The sprite's rectangle with its width and height in units (divided by its pixels per unit);
// the corner is kept as it is.
engine::Rect GetSpriteUnitsRect(const engine::Sprite& sprite);
// The uniform scale that fits the sprite inside `rect`: the smaller of the two ratios of the
// rectangle's side to the sprite's side in units.
float GetSpriteScaleInRect(const engine::Sprite& sprite, const engine::Rect& rect);
// Sets the transform's local scale to that scale on all three axes.
void ScaleSpriteInRectFill(engine::Transform& transform, const engine::Sprite& sprite,
                           const engine::Rect& rect);

}  // namespace TuffinWickley::Helpers::RectHelper
