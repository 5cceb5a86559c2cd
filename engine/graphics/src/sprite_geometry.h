#pragma once

// The local-space quads of a sprite drawn simple, sliced or tiled.

#include <vector>

#include "engine/graphics/sprite.h"
#include "engine/math/rect.h"
#include "engine/math/vec2.h"

namespace engine::detail {

// A quad from `local` (in local units) showing `uv` (texture coordinates).
struct SpriteQuad {
  Rect local;
  Rect uv;
};

// Nine quads (fewer where a border is 0) stretching the sprite to `size` around its pivot.
void SlicedQuads(const Sprite& sprite, Vec2 size, std::vector<SpriteQuad>& out);
// The borders as sliced, the middle repeated in tiles of its own size; the last tile of each
// row and column is cut. Stops at `maxTiles` quads; false when it had to.
bool TiledQuads(const Sprite& sprite, Vec2 size, int maxTiles, std::vector<SpriteQuad>& out);

}  // namespace engine::detail
