#pragma once

namespace engine::detail {

struct GraphicsState;

// Destroys the temporaries idle for longer than RenderTexturePool::kIdleFrames (end of the
// render phase).
void TrimRenderTexturePool(GraphicsState& state);

}  // namespace engine::detail
