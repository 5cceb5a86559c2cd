/*
 * Copies one texture into another, either by moving pixel data or by rasterizing a textured
 * rectangle over the whole destination. Copy takes the direct route through CopyPixels when there
 * is no material, the sizes match and the textures differ; otherwise it draws. Both routes make
 * sure a render texture has its pixels before they write to it.
 */
#include <algorithm>
#include <cstring>

#include "engine/graphics/graphics.h"
#include "engine/graphics/material.h"
#include "engine/graphics/rasterizer.h"
#include "engine/graphics/render_texture.h"
#include "engine/log/log.h"
#include "graphics_state.h"
#include "pixel_bytes.h"

namespace engine {
namespace {

// Only a render texture is created here; for other textures the cast gives null and nothing
// happens.
void EnsurePixels(Texture& texture) {
  if (auto* render = dynamic_cast<RenderTexture*>(&texture)) render->Create();
}

}  // namespace

void Graphics::CopyPixels(const Texture& source, Texture& destination) {
  if (source.width() != destination.width() || source.height() != destination.height()) {
    Log::Error("Graphics::CopyPixels: '" + source.name() + "' is " +
               std::to_string(source.width()) + " x " + std::to_string(source.height()) + " but '" +
               destination.name() + "' is " + std::to_string(destination.width()) + " x " +
               std::to_string(destination.height()));
    return;
  }
  // Copying onto itself would change nothing, and memcpy must not be given overlapping ranges.
  if (&source == &destination) return;
  EnsurePixels(destination);
  // Taken after EnsurePixels, since creating the texture can give it new storage.
  std::uint8_t* out = destination.mutableStorage().data();
  if (source.storage().empty()) {  // a render texture never created: transparent black
    std::memset(out, 0, destination.storage().size());
    return;
  }
  const std::uint8_t* in = source.storage().data();
  // Bytes can be moved as they are between equal formats or between four-byte ones. RGB24 also
  // takes four bytes a pixel, but as a destination it must go through StoreColor32 when the source
  // format differs, because raw bytes would carry the source's alpha into it.
  if (source.format() == destination.format() ||
      (BytesPerPixel(source.format()) == 4 && destination.format() != TextureFormat::RGB24 &&
       BytesPerPixel(destination.format()) == 4)) {
    std::memcpy(out, in, source.storage().size());
    return;
  }
  const std::size_t pixels =
      static_cast<std::size_t>(source.width()) * static_cast<std::size_t>(source.height());
  const std::size_t inSize = static_cast<std::size_t>(BytesPerPixel(source.format()));
  const std::size_t outSize = static_cast<std::size_t>(BytesPerPixel(destination.format()));
  for (std::size_t i = 0; i < pixels; ++i) {
    // Source and destination step by their own pixel sizes. From ARGB32 to R8, pixel 5 is read at
    // byte 20 and written at byte 5.
    StoreColor32(out + i * outSize, destination.format(),
                 LoadColor32(in + i * inSize, source.format()));
  }
}

void Graphics::Copy(const Texture& source, RenderTexture& destination, const Material* material) {
  destination.Create();
  if (material == nullptr && source.width() == destination.width() &&
      source.height() == destination.height() && &source != &destination) {
    CopyPixels(source, destination);
    return;
  }
  detail::GraphicsState& state = detail::Graphics();
  // Without a material the built-in unlit one is drawn, so GraphicsModule::Install must have run
  // first.
  const Material& drawn = material != nullptr ? *material : *state.unlitMaterial;
  MaterialView view;
  detail::ResolveMaterial(drawn, &source, nullptr, nullptr, view);

  const float w = static_cast<float>(destination.width());
  const float h = static_cast<float>(destination.height());
  // Corners are in target pixels from the bottom left, and texture coordinates run from 0 to 1
  // across them, so the source stretches to fit. On a 128 pixel wide target, x = 32 samples at u =
  // 0.25 whatever the source width.
  const RasterVertex vertices[4] = {{{0, 0}, {0, 0}, Color::white},
                                    {{w, 0}, {1, 0}, Color::white},
                                    {{0, h}, {0, 1}, Color::white},
                                    {{w, h}, {1, 1}, Color::white}};
  // The two triangles share the diagonal between corners 1 and 2 and wind the same way.
  const std::uint32_t indices[6] = {0, 1, 2, 2, 1, 3};
  RasterDraw draw;
  draw.vertices = vertices;
  draw.indices = indices;
  draw.fragment = drawn.shader().fragment;
  draw.kind = drawn.shader().kind;
  draw.material = &view;
  draw.blend = drawn.shader().blend;
  draw.colorWrite = drawn.shader().colorWrite;

  RasterTarget target;
  target.color = destination.mutableStorage().data();
  target.width = destination.width();
  target.height = destination.height();
  target.format = destination.format();
  Rasterizer::Draw(target, std::span<const RasterDraw>(&draw, 1));
}

}  // namespace engine
