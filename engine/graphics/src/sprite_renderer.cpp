/*
 * Draws a sprite at its object's transform, tinted and optionally mirrored or limited by masks.
 * Simple mode sends the sprite's own mesh, while the other modes ask for quads fitted to _size.
 * bounds repeats the size clamp, pivot placement and flips that Draw applies, so the two must
 * change together or the box no longer matches what is drawn.
 */
#include "engine/graphics/sprite_renderer.h"

#include <algorithm>
#include <vector>

#include "engine/core/transform.h"
#include "engine/graphics/draw_sink.h"
#include "engine/log/log.h"
#include "engine/math/matrix4x4.h"
#include "render_bounds.h"
#include "sprite_geometry.h"

namespace engine {
namespace {

// The two states differ only in the comparison, so a pixel that passes one fails the other. Keep
// leaves the stencil values alone, so sprites drawn later meet the same mask.
constexpr StencilState kInsideMask{CompareFunction::Equal, 1, 0xFF, 0, StencilOp::Keep,
                                   StencilOp::Keep};
constexpr StencilState kOutsideMask{
    CompareFunction::NotEqual, 1, 0xFF, 0, StencilOp::Keep, StencilOp::Keep};

}  // namespace

void SpriteRenderer::Describe(TypeBuilder<SpriteRenderer>& b) {
  b.name("Engine.SpriteRenderer");
  DescribeSorting(b);
  DescribeMaterials(b);
  b.field("sprite", &SpriteRenderer::_sprite)
      .field("color", &SpriteRenderer::_color)
      .field("flipX", &SpriteRenderer::_flipX)
      .field("flipY", &SpriteRenderer::_flipY)
      .field("drawMode", &SpriteRenderer::_drawMode)
      .field("size", &SpriteRenderer::_size)
      .field("maskInteraction", &SpriteRenderer::_maskInteraction);
}

Bounds SpriteRenderer::bounds() const {
  const Sprite* drawn = _sprite.get();
  if (drawn == nullptr) return Bounds(transform().position(), Vec3::zero);
  Bounds local = drawn->bounds();
  if (_drawMode != SpriteDrawMode::Simple) {
    // A negative size counts as 0, which collapses the box onto the pivot along that axis.
    const Vec2 size(std::max(_size.x, 0.0f), std::max(_size.y, 0.0f));
    // Matches the start that MakeAxis computes: a pivot at 16 of 64 pixels with a size of 2 gives
    // a box from -0.5 to 1.5.
    const Vec2 start(-drawn->pivot().x / drawn->rect().width * size.x,
                     -drawn->pivot().y / drawn->rect().height * size.y);
    local.SetMinMax({start.x, start.y, 0.0f}, {start.x + size.x, start.y + size.y, 0.0f});
  }
  // The flips are needed here too, since mirroring about an off-centre pivot moves the box.
  return detail::TransformBounds(transform().localToWorldMatrix(), local, _flipX, _flipY);
}

void SpriteRenderer::Draw(DrawSink& sink) const {
  const Sprite* drawn = _sprite.get();
  if (drawn == nullptr || drawn->texture() == nullptr) return;
  const StencilState* stencil = nullptr;
  if (_maskInteraction == SpriteMaskInteraction::VisibleInsideMask) stencil = &kInsideMask;
  if (_maskInteraction == SpriteMaskInteraction::VisibleOutsideMask) stencil = &kOutsideMask;
  sink.Begin(DrawMaterial(0), drawn->texture(), stencil);

  const Matrix4x4& toWorld = transform().localToWorldMatrix();
  // Negating local coordinates mirrors about the pivot: a range of -0.5 to 1.5 becomes -1.5 to
  // 0.5. One flip also reverses the triangles' winding, and both together restore it.
  const float sx = _flipX ? -1.0f : 1.0f;
  const float sy = _flipY ? -1.0f : 1.0f;
  const auto world = [&](Vec2 local) {
    return toWorld.MultiplyPoint3x4({local.x * sx, local.y * sy, 0.0f});
  };

  if (_drawMode == SpriteDrawMode::Simple) {
    const std::vector<Vec2>& vertices = drawn->vertices();
    const std::vector<Vec2>& uv = drawn->uv();
    for (std::size_t i = 0; i < vertices.size(); ++i)
      sink.AddVertex(world(vertices[i]), uv[i], _color);
    const std::vector<std::uint16_t>& triangles = drawn->triangles();
    // The i + 2 test keeps an incomplete last triple from being read.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
      sink.AddTriangle(triangles[i], triangles[i + 1], triangles[i + 2]);
    }
    return;
  }

  std::vector<detail::SpriteQuad> quads;
  const Vec2 size(std::max(_size.x, 0.0f), std::max(_size.y, 0.0f));
  if (_drawMode == SpriteDrawMode::Sliced) {
    detail::SlicedQuads(*drawn, size, quads);
  } else if (!detail::TiledQuads(*drawn, size, kMaxTiles, quads)) {
    // The quads that fitted are already in the list when TiledQuads returns false, so the loop
    // below still draws them.
    Log::Warning("SpriteRenderer '" + name() + "': the tiled size needs more than " +
                 std::to_string(kMaxTiles) + " tiles; the rest are left out");
  }
  for (const detail::SpriteQuad& quad : quads) {
    // Corners go bottom-left, bottom-right, top-left, top-right, as in the sprite's own mesh. The
    // quads share one Begin, so each uses the indices the sink hands back rather than counting
    // from 0.
    const std::uint32_t a = sink.AddVertex(world(quad.local.min()), quad.uv.min(), _color);
    const std::uint32_t b = sink.AddVertex(world({quad.local.xMax(), quad.local.yMin()}),
                                           {quad.uv.xMax(), quad.uv.yMin()}, _color);
    const std::uint32_t c = sink.AddVertex(world({quad.local.xMin(), quad.local.yMax()}),
                                           {quad.uv.xMin(), quad.uv.yMax()}, _color);
    const std::uint32_t d = sink.AddVertex(world(quad.local.max()), quad.uv.max(), _color);
    sink.AddQuad(a, b, c, d);
  }
}

}  // namespace engine
