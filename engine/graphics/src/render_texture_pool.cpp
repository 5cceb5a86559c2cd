/*
 * Lends out temporary render textures and takes them back for reuse. Acquire() looks for a free
 * entry of the same size, depth and format before it makes a new texture, and Release() only marks
 * the entry free and notes the frame. Trimming later destroys the entries that stayed free too
 * long.
 */
#include "engine/graphics/render_texture_pool.h"

#include "engine/core/destroy.h"
#include "engine/core/object_store.h"
#include "engine/core/time.h"
#include "engine/log/log.h"
#include "graphics_state.h"
#include "render_texture_pool_detail.h"

namespace engine {

RenderTexture& RenderTexturePool::Acquire(int width, int height, int depthBits,
                                          TextureFormat format) {
  detail::GraphicsState& state = detail::Graphics();
  for (detail::PooledTexture& entry : state.pool) {
    RenderTexture* texture = entry.texture.get();
    if (entry.inUse || texture == nullptr) continue;
    if (texture->width() == width && texture->height() == height && texture->depth() == depthBits &&
        texture->format() == format) {
      entry.inUse = true;
      // Returns at once if the storage still exists, so a reused texture can hold its previous
      // user's pixels.
      texture->Create();
      return *texture;
    }
  }
  RenderTexture& made = ObjectStore::Create<RenderTexture>(width, height, depthBits, format);
  made.SetName("TempBuffer " + std::to_string(state.pool.size()));
  made.Create();
  // The zero release frame is not read while the entry is in use, and Release() overwrites it.
  state.pool.push_back({Ref<RenderTexture>(made), true, 0});
  return made;
}

void RenderTexturePool::Release(RenderTexture& texture) {
  detail::GraphicsState& state = detail::Graphics();
  for (detail::PooledTexture& entry : state.pool) {
    if (entry.texture.get() != &texture) continue;
    // A second release only warns, and does not restart the idle count.
    if (!entry.inUse) {
      Log::Warning("RenderTexturePool: '" + texture.name() + "' was released already");
      return;
    }
    entry.inUse = false;
    entry.releasedAtFrame = Time::frameCount();
    return;
  }
  Log::Warning("RenderTexturePool: '" + texture.name() + "' is not a temporary of the pool");
}

int RenderTexturePool::size() {
  int count = 0;
  for (const detail::PooledTexture& entry : detail::Graphics().pool) {
    // Entries whose texture was destroyed elsewhere stay until the next trim, so they are not
    // counted.
    if (entry.texture) ++count;
  }
  return count;
}

namespace detail {

void TrimRenderTexturePool(GraphicsState& state) {
  const int now = Time::frameCount();
  std::erase_if(state.pool, [now](PooledTexture& entry) {
    RenderTexture* texture = entry.texture.get();
    if (texture == nullptr) return true;  // destroyed by its user
    // Released at frame 100, an entry survives through frame 100 + kIdleFrames and goes on the one
    // after.
    if (entry.inUse || now - entry.releasedAtFrame <= RenderTexturePool::kIdleFrames) return false;
    DestroyNow(*texture);
    return true;
  });
}

}  // namespace detail
}  // namespace engine
