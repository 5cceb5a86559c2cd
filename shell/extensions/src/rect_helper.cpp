/*
 * Works out a sprite's size in units, takes the smaller side ratio and writes it as the local
 * scale, replacing the earlier one.
 */
#include "shell/extensions/rect_helper.h"

#include <algorithm>

namespace TuffinWickley::Helpers::RectHelper {

engine::Rect GetSpriteUnitsRect(const engine::Sprite& sprite) {
  engine::Rect rect = sprite.rect();
  rect.width /= sprite.pixelsPerUnit();
  rect.height /= sprite.pixelsPerUnit();
  return rect;
}

float GetSpriteScaleInRect(const engine::Sprite& sprite, const engine::Rect& rect) {
  const engine::Rect units = GetSpriteUnitsRect(sprite);
  // A 2 x 1 sprite in a 10 x 1.5 rectangle gives min(5, 1.5) = 1.5.
  return std::min(rect.width / units.width, rect.height / units.height);
}

void ScaleSpriteInRectFill(engine::Transform& transform, const engine::Sprite& sprite,
                           const engine::Rect& rect) {
  const float scale = GetSpriteScaleInRect(sprite, rect);
  transform.SetLocalScale({scale, scale, scale});
}

}  // namespace TuffinWickley::Helpers::RectHelper
