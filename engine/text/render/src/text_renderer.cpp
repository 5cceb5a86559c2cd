/*
 * Shows a text in the scene through a cached layout. Setters that affect glyph placement store
 * their value and call Invalidate, and the layout is rebuilt when layout() is next asked for it.
 * Draw and bounds both go through layout() and LayoutToWorld, so what is drawn and what is
 * reported as its extent agree.
 */
#include "engine/text/render/text_renderer.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/text/render/text_drawing.h"

namespace engine {

void TextRenderer::Describe(TypeBuilder<TextRenderer>& b) {
  b.name("Engine.TextRenderer");
  DescribeSorting(b);
  b.field("text", &TextRenderer::_text)
      .field("fontSize", &TextRenderer::_fontSize)
      .field("color", &TextRenderer::_color)
      .field("alignment", &TextRenderer::_alignment)
      .field("richText", &TextRenderer::_richText)
      .field("wrapWidth", &TextRenderer::_wrapWidth)
      .field("lineSpacing", &TextRenderer::_lineSpacing)
      .field("pixelsPerUnit", &TextRenderer::_pixelsPerUnit);
}

void TextRenderer::SetText(std::string text) {
  // An unchanged text keeps the cached layout, so setting the same string every frame costs one
  // comparison.
  if (text == _text) return;
  _text = std::move(text);
  Invalidate();
}

void TextRenderer::SetFont(Font* font) {
  _font = font;
  Invalidate();
}

void TextRenderer::SetFontSize(float size) {
  _fontSize = size;
  Invalidate();
}

void TextRenderer::SetAlignment(TextAnchor alignment) {
  _alignment = alignment;
  Invalidate();
}

void TextRenderer::SetRichText(bool richText) {
  _richText = richText;
  Invalidate();
}

void TextRenderer::SetWrapWidth(float width) {
  _wrapWidth = width;
  Invalidate();
}

void TextRenderer::SetLineSpacing(float spacing) {
  _lineSpacing = spacing;
  Invalidate();
}

// The layout is in pixels and the scale enters in LayoutToWorld, so no new layout is needed.
void TextRenderer::SetPixelsPerUnit(float pixelsPerUnit) { _pixelsPerUnit = pixelsPerUnit; }

const TextLayout& TextRenderer::layout() const {
  // A destroyed font leaves the layout's pages behind it: lay out again with the engine's font.
  const bool fontLost = _layoutHadFont && _font.get() == nullptr;
  // After a lost font the rebuild records _layoutHadFont as false, so the fallback layout is built
  // once and not on every call. The colour is not passed on here, since Draw applies it.
  if (!_layoutValid || fontLost) {
    TextSettings settings;
    settings.font = _font.get();
    settings.fontSize = _fontSize;
    settings.richText = _richText;
    settings.alignment = _alignment;
    settings.wrapWidth = _wrapWidth;
    settings.lineSpacing = _lineSpacing;
    _layout.Rebuild(_text, settings);
    _layoutValid = true;
    _layoutHadFont = _font.get() != nullptr;
  }
  return _layout;
}

Matrix4x4 TextRenderer::LayoutToWorld() const {
  // Zero, negative or non-finite values fall back to 100 pixels per unit. At 50 the scale is 0.02,
  // so 200 pixels span 4 units before the transform's own scale.
  const float scale =
      _pixelsPerUnit > 0.0f && std::isfinite(_pixelsPerUnit) ? 1.0f / _pixelsPerUnit : 0.01f;
  return transform().localToWorldMatrix() * Matrix4x4::Scale({scale, scale, 1.0f});
}

Bounds TextRenderer::bounds() const {
  const Rect box = layout().bounds();
  const Matrix4x4 toWorld = LayoutToWorld();
  // All four corners are needed, because under a rotated transform two opposite ones may not reach
  // the full extent.
  Bounds world(toWorld.MultiplyPoint3x4({box.xMin(), box.yMin(), 0}), Vec3::zero);
  world.Encapsulate(toWorld.MultiplyPoint3x4({box.xMax(), box.yMin(), 0}));
  world.Encapsulate(toWorld.MultiplyPoint3x4({box.xMin(), box.yMax(), 0}));
  world.Encapsulate(toWorld.MultiplyPoint3x4({box.xMax(), box.yMax(), 0}));
  return world;
}

void TextRenderer::Draw(DrawSink& sink) const {
  const TextLayout& laidOut = layout();
  DrawTextLayout(sink, laidOut, DrawMaterial(0), LayoutToWorld(), _color);
}

const Material& TextRenderer::defaultMaterial() const { return DefaultTextMaterial(); }

}  // namespace engine
