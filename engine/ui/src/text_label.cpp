/*
 * Lays out text with a font and draws its glyphs inside a rectangle. The layout is built on first
 * need and kept until the text, a setting, the wrap width or the font changes. Glyphs are stored
 * relative to an origin picked by the alignment, which is added only when drawing, so moving the
 * rectangle costs no new layout.
 */
#include "engine/ui/text_label.h"

#include "engine/graphics/texture2d.h"
#include "engine/text/render/text_drawing.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// The cached layout isn't copied; the copy builds its own.
TextLabel::TextLabel(const TextLabel& other)
    : Graphic(other),
      _text(other._text),
      _font(other._font),
      _fontSize(other._fontSize),
      _alignment(other._alignment),
      _richText(other._richText),
      _wrap(other._wrap),
      _lineSpacing(other._lineSpacing) {}

void TextLabel::Describe(TypeBuilder<TextLabel>& b) {
  b.name("Engine.UI.TextLabel")
      .base<Graphic>()
      .field("text", &TextLabel::_text)
      .field("fontSize", &TextLabel::_fontSize)
      .field("alignment", &TextLabel::_alignment)
      .field("richText", &TextLabel::_richText)
      .field("wrap", &TextLabel::_wrap)
      .field("lineSpacing", &TextLabel::_lineSpacing);
}

void TextLabel::SetText(std::string text) {
  if (text == _text) return;
  _text = std::move(text);
  // The cache check in LayoutIn compares only width and font, so other changes must be announced
  // here.
  Invalidate();
}

void TextLabel::SetFont(Font* font) {
  _font = Ref<Font>(font);
  Invalidate();
}

void TextLabel::SetFontSize(float size) {
  _fontSize = size;
  Invalidate();
}

void TextLabel::SetAlignment(TextAnchor alignment) {
  _alignment = alignment;
  Invalidate();
}

void TextLabel::SetRichText(bool richText) {
  _richText = richText;
  Invalidate();
}

void TextLabel::SetWrap(bool wrap) {
  _wrap = wrap;
  Invalidate();
}

void TextLabel::SetLineSpacing(float spacing) {
  _lineSpacing = spacing;
  Invalidate();
}

// The reference is to the cached layout, whose content the next rebuild replaces.
const TextLayout& TextLabel::layout() const { return LayoutIn(rectTransform().rect()); }

const TextLayout& TextLabel::LayoutIn(const Rect& area) const {
  // Width counts only when wrapping, so an unwrapped label isn't laid out again on resize.
  const float width = _wrap ? area.width : 0.0f;
  // A destroyed font leaves the layout's pages behind it: lay out again with the engine's font.
  if (!_layoutValid || width != _laidOutWidth || _laidOutFont != _font.get()) {
    TextSettings settings;
    settings.font = _font.get();
    settings.fontSize = _fontSize;
    settings.richText = _richText;
    settings.alignment = _alignment;
    settings.wrapWidth = width > 0.0f ? width : 0.0f;
    settings.lineSpacing = _lineSpacing;
    _layout.Rebuild(_text, settings);
    _layoutValid = true;
    _laidOutWidth = width;
    _laidOutFont = _font.get();
  }
  return _layout;
}

Vec2 TextLabel::LayoutOrigin() const { return OriginIn(rectTransform().rect()); }

Vec2 TextLabel::OriginIn(const Rect& r) const {
  // Alignment values run row by row: 5 gives column 2 and row 1, the right edge at middle height.
  const int index = static_cast<int>(_alignment);
  const int column = index % 3;  // left, centre, right
  const int row = index / 3;     // upper, middle, lower
  const float x = column == 0 ? r.xMin() : column == 1 ? r.center().x : r.xMax();
  const float y = row == 0 ? r.yMax() : row == 1 ? r.center().y : r.yMin();
  return {x, y};
}

void TextLabel::Draw(UiDrawContext& draw) const {
  const TextLayout& laidOut = LayoutIn(draw.rect());
  // Taken from the layout, not from _font, which may be null while the layout uses the engine's
  // font.
  const Font* font = laidOut.font();
  if (font == nullptr || laidOut.glyphs().empty()) return;
  const Material& material =
      this->material() != nullptr ? *this->material() : DefaultTextMaterial();
  const Vec2 origin = OriginIn(draw.rect());
  // Glyphs come in reading order and pages are few: one run per page.
  for (int page = 0; page < font->pageCount(); ++page) {
    bool begun = false;
    for (const PlacedGlyph& glyph : laidOut.glyphs()) {
      if (glyph.page != page) continue;
      // Begun at the first glyph found, so a page without glyphs opens no run.
      if (!begun) {
        draw.Begin(material, &font->page(page));
        begun = true;
      }
      Rect quad = glyph.quad;
      quad.x += origin.x;
      quad.y += origin.y;
      draw.AddQuad(quad, glyph.uv, glyph.color * color());
    }
  }
}

}  // namespace engine
