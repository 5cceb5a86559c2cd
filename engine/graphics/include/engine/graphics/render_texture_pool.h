#pragma once

#include "engine/graphics/render_texture.h"

namespace engine {

// Temporary render textures for passes that need a buffer for a moment (a copy pass, a preview).
// Acquire hands out a free texture of the same size, depth and format, or makes one; Release
// gives it back. A released texture that is not asked for again within kIdleFrames frames is
// destroyed, so temporaries never pile up. Their pixels are whatever the last user left; clear
// them when that matters. The pool owns them through the object store.
class RenderTexturePool {
 public:
  static constexpr int kIdleFrames = 3;

  static RenderTexture& Acquire(int width, int height, int depthBits = 0,
                                TextureFormat format = TextureFormat::ARGB32);
  // A texture the pool did not hand out, or one released already, is logged and left alone.
  static void Release(RenderTexture& texture);

  // Textures held by the pool, in use or idle.
  static int size();
};

}  // namespace engine
