#pragma once

#include "engine/math/rect.h"

namespace engine {
class Sprite;
}  // namespace engine

namespace Zarn::Game::LearnWrite::SpriteUVRectExtension {

// The rectangle spanned by the sprite's texture coordinates (its drawn mesh's, so a tight sprite
// gives the part it draws). A sprite without coordinates gives (1, 1, −1, −1).
engine::Rect GetUVRect(const engine::Sprite& sprite);

}  // namespace Zarn::Game::LearnWrite::SpriteUVRectExtension
