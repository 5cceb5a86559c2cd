/*
 * Draws a laid-out text as textured quads. For each atlas page it walks the layout's glyphs,
 * starts a run at the first one on that page, and adds four transformed, tinted vertices per
 * glyph.
 */
#include "engine/text/render/text_drawing.h"

#include "engine/graphics/draw_sink.h"
#include "engine/graphics/texture2d.h"
#include "engine/text/render/font.h"
#include "engine/text/render/text_layout.h"
#include "text_render_state.h"

namespace engine {

void DrawTextLayout(DrawSink& sink, const TextLayout& layout, const Material& material,
                    const Matrix4x4& layoutToWorld, Color tint) {
  Font* font = layout.font();
  if (font == nullptr || layout.glyphs().empty()) return;
  const auto world = [&](float x, float y) { return layoutToWorld.MultiplyPoint3x4({x, y, 0}); };
  // Pages are few and glyphs come in reading order: one pass per page keeps one draw each.
  for (int page = 0; page < font->pageCount(); ++page) {
    bool begun = false;
    for (const PlacedGlyph& glyph : layout.glyphs()) {
      if (glyph.page != page) continue;
      // Begin waits for a matching glyph, so pages this text does not use start no run.
      if (!begun) {
        sink.Begin(material, &font->page(page));
        begun = true;
      }
      const Rect& q = glyph.quad;
      const Rect& uv = glyph.uv;
      const Color color = glyph.color * tint;
      // Corners go lower left, lower right, upper left, upper right, with position and uv in step.
      const std::uint32_t a = sink.AddVertex(world(q.xMin(), q.yMin()), uv.min(), color);
      const std::uint32_t b =
          sink.AddVertex(world(q.xMax(), q.yMin()), {uv.xMax(), uv.yMin()}, color);
      const std::uint32_t c =
          sink.AddVertex(world(q.xMin(), q.yMax()), {uv.xMin(), uv.yMax()}, color);
      const std::uint32_t d = sink.AddVertex(world(q.xMax(), q.yMax()), uv.max(), color);
      sink.AddQuad(a, b, c, d);
    }
  }
}

const Material& DefaultTextMaterial() { return *detail::TextRender().textMaterial; }

}  // namespace engine
