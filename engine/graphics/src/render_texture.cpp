/*
 * Gives a render texture its pixel and stencil storage, and clears either the active target or the
 * screen. Storage comes from Create(), which Clear() and SetActive() call themselves. A stencil
 * fill can be postponed: one value is remembered and written to the whole plane later.
 */
#include "engine/graphics/render_texture.h"

#include <algorithm>

#include "engine/graphics/rasterizer.h"
#include "graphics_state.h"

namespace engine {

RenderTexture::RenderTexture(int width, int height, int depthBits, TextureFormat format)
    : Texture({}, width, height, format), _depthBits(std::max(depthBits, 0)) {}

RenderTexture::~RenderTexture() = default;

bool RenderTexture::Create() {
  if (IsCreated()) return true;
  Reshape(width(), height(), format(), true);
  if (hasStencil()) {
    // One zeroed byte per pixel, so 4 by 3 takes 12 bytes; widening before multiplying keeps large
    // sizes from overflowing int.
    _stencil.assign(static_cast<std::size_t>(width()) * static_cast<std::size_t>(height()), 0);
  }
  return true;
}

void RenderTexture::Release() {
  ReleaseStorage();
  // Swapping with an empty vector hands the memory back, which clear() would not do.
  std::vector<std::uint8_t>().swap(_stencil);
  _pendingStencil.reset();
}

void RenderTexture::ClearStencilLater(std::uint8_t value) {
  if (!_stencil.empty()) _pendingStencil = value;
}

void RenderTexture::WritePendingStencil() const {
  if (!_pendingStencil) return;
  std::fill(_stencil.begin(), _stencil.end(), *_pendingStencil);
  _pendingStencil.reset();
}

void RenderTexture::Clear(bool clearDepth, bool clearColor, Color color) {
  Create();
  RasterTarget target;
  target.color = mutableStorage().data();
  // A fill left pending could later overwrite what this clear writes.
  if (clearDepth) _pendingStencil.reset();  // cleared here and now
  target.stencil = stencil().empty() ? nullptr : _stencil.data();
  target.width = width();
  target.height = height();
  target.format = format();
  Rasterizer::Clear(target, clearColor, color, clearDepth);
}

RenderTexture* RenderTexture::active() {
  detail::GraphicsState* state = detail::FindGraphics();
  return state != nullptr ? state->active.get() : nullptr;
}

void RenderTexture::SetActive(RenderTexture* target) {
  if (target != nullptr) target->Create();
  detail::Graphics().active = target;
}

void RenderTarget::Clear(bool clearDepth, bool clearColor, Color color) {
  RenderTexture* target = RenderTexture::active();
  // With no active texture, the clear goes to the screen buffer.
  if (target == nullptr) target = &detail::ScreenBuffer(detail::Graphics());
  target->Clear(clearDepth, clearColor, color);
}

}  // namespace engine
