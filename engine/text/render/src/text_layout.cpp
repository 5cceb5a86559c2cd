/*
 * Turns a string into glyph quads in pixels, with y growing upwards and the anchor at the origin.
 * Rebuild drives the work: Itemize decodes the text into items, BreakLines cuts them into index
 * ranges, a first pass over the lines measures widths and baselines, and a second places the
 * quads. The passes cannot be merged, since alignment needs the block's final width and height.
 * Items, lines and measures sit in scratch buffers that are reused between calls when the module's
 * state exists, so nothing in them may be kept after Rebuild returns.
 */
#include "engine/text/render/text_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"
#include "engine/text/render/font.h"
#include "engine/text/rich_text.h"
#include "engine/text/utf8.h"
#include "text_render_state.h"

namespace engine {

namespace {

using Item = detail::LayoutItem;
using Line = detail::LayoutLine;

bool IsBreakingSpace(char32_t codePoint) { return codePoint == U' ' || codePoint == U'\t'; }

void Itemize(std::string_view text, const TextSettings& settings, Font& font,
             std::vector<Item>& items) {
  const int baseSize = Font::ClampPixelSize(settings.fontSize);
  std::vector<RichTextRun> runs;
  const RichTextStyle base{settings.color, settings.bold, settings.italic, 0.0f};
  if (settings.richText) {
    runs = RichText::Parse(text, base);
  } else {
    runs.push_back({std::string(text), base});
  }
  items.clear();
  for (const RichTextRun& run : runs) {
    // A run without a size of its own carries 0 and takes the base size.
    const int size = run.style.size > 0.0f ? Font::ClampPixelSize(run.style.size) : baseSize;
    const GlyphStyle style{run.style.bold, run.style.italic};
    for (std::size_t offset = 0; offset < run.text.size();) {
      // Checked before decoding, so a text that ends just as the limit is reached brings no
      // warning.
      if (items.size() == TextLayout::kMaxCodePoints) {
        Log::Warning("A text of more than " + std::to_string(TextLayout::kMaxCodePoints) +
                     " characters is cut there");
        return;
      }
      const Utf8Decoded decoded = DecodeUtf8(run.text, offset);
      offset += decoded.length;
      Item item;
      item.pixelSize = size;
      item.color = run.style.color;
      // Skipped after the offset has moved on, so "\r\n" gives a single line break.
      if (decoded.codePoint == U'\r') continue;
      if (decoded.codePoint == U'\n') {
        item.newline = true;
      } else {
        const char32_t shown = decoded.codePoint == U'\t' ? U' ' : decoded.codePoint;
        item.glyph = &font.GetGlyph(shown, size, style);  // map nodes stay put
        item.space = IsBreakingSpace(decoded.codePoint);
      }
      items.push_back(item);
    }
  }
}

int Advance(const Item& item) { return item.glyph != nullptr ? item.glyph->advance : 0; }

// Lines at new lines and, with a wrap width, after the last space that lets a glyph fit (the
// space itself goes); a word wider than the line is broken before the glyph that overflows.
void BreakLines(const std::vector<Item>& items, float wrapWidth, std::vector<Line>& lines) {
  lines.clear();
  Line current;
  int pen = 0;
  std::size_t lastSpace = items.size();  // none
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Item& item = items[i];
    if (item.newline) {
      current.end = i;
      lines.push_back(current);
      current = {i + 1, i + 1};
      pen = 0;
      lastSpace = items.size();
      continue;
    }
    // A space does not cause a wrap: it may hang past the edge, and LineWidth leaves it out at the
    // line's end. The test against current.begin stops a glyph wider than the wrap width from
    // leaving an empty line before it.
    if (wrapWidth > 0.0f && !item.space && i > current.begin &&
        static_cast<float>(pen + Advance(item)) > wrapWidth) {
      // With glyphs 10 wide, spaces 5 and a wrap width of 40, "mmm mmm" would reach 45 at item 4,
      // so the first line is [0, 3) and the next begins at 4.
      if (lastSpace != items.size()) {
        current.end = lastSpace;
        lines.push_back(current);
        current = {lastSpace + 1, lastSpace + 1};
      } else {
        current.end = i;
        lines.push_back(current);
        current = {i, i};
      }
      // The glyphs after the space were measured on the old line, so the pen is summed again from
      // those carried over. At a wrap width of 55 the same text breaks at item 6 and carries items
      // 4 and 5, a pen of 20.
      pen = 0;
      for (std::size_t j = current.begin; j < i; ++j) pen += Advance(items[j]);
      lastSpace = items.size();
    }
    if (item.space) lastSpace = i;
    pen += Advance(item);
  }
  // The last line is pushed even when it has no items, so empty text has one line and a trailing
  // new line adds an empty one.
  current.end = items.size();
  lines.push_back(current);
}

// The line's width up to the end of its last glyph that is not a space.
int LineWidth(const std::vector<Item>& items, const Line& line) {
  std::size_t end = line.end;
  while (end > line.begin && items[end - 1].space) --end;
  int width = 0;
  for (std::size_t i = line.begin; i < end; ++i) width += Advance(items[i]);
  return width;
}

// Anchor values run row by row: 5 gives column 2 here and row 1 below.
int Column(TextAnchor anchor) { return static_cast<int>(anchor) % 3; }  // left, centre, right
int Row(TextAnchor anchor) { return static_cast<int>(anchor) / 3; }     // upper, middle, lower

}  // namespace

TextLayout TextLayout::Build(std::string_view text, const TextSettings& settings) {
  TextLayout layout;
  layout.Rebuild(text, settings);
  return layout;
}

void TextLayout::Rebuild(std::string_view text, const TextSettings& settings) {
  // Cleared before the font check, so without any font the layout is left empty with a line count
  // of 0.
  _glyphs.clear();
  _bounds = Rect();
  _lineCount = 0;
  Font* font = settings.font != nullptr ? settings.font : Font::Default();
  _font = font;
  if (font == nullptr) return;
  // The engine's scratch when the module is there, so a steady label allocates nothing.
  detail::LayoutScratch local;
  detail::TextRenderState* state = detail::FindTextRender();
  detail::LayoutScratch& scratch = state != nullptr ? state->scratch : local;
  std::vector<Item>& items = scratch.items;
  std::vector<Line>& lines = scratch.lines;
  std::vector<detail::LayoutLinePlace>& placed = scratch.placed;
  Itemize(text, settings, *font, items);
  BreakLines(items, settings.wrapWidth, lines);
  const FontMetrics base = font->Metrics(Font::ClampPixelSize(settings.fontSize));
  const float spacing = std::isfinite(settings.lineSpacing) ? settings.lineSpacing : 1.0f;

  placed.clear();
  int blockWidth = 0;
  int top = 0;
  for (const Line& line : lines) {
    // Sizes may differ within a line, so the largest ascender and line height count. An empty line
    // has neither and takes the base size's metrics.
    FontMetrics metrics{0, 0, 0};
    for (std::size_t i = line.begin; i < line.end; ++i) {
      const FontMetrics m = font->Metrics(items[i].pixelSize);
      metrics.ascender = std::max(metrics.ascender, m.ascender);
      metrics.lineHeight = std::max(metrics.lineHeight, m.lineHeight);
    }
    if (metrics.lineHeight == 0) metrics = base;
    const int width = LineWidth(items, line);
    // With an ascender of 15, a line height of 20 and a spacing of 1.5, two lines get baselines 15
    // and 45 and the block is 60 high.
    placed.push_back({width, top + metrics.ascender});
    blockWidth = std::max(blockWidth, width);
    top += static_cast<int>(std::lround(static_cast<float>(metrics.lineHeight) * spacing));
  }
  // With wrapping on, lines align within the wrap width rather than within the widest line.
  if (settings.wrapWidth > 0.0f) blockWidth = static_cast<int>(std::lround(settings.wrapWidth));
  const int blockHeight = top;

  const int column = Column(settings.alignment);
  const int row = Row(settings.alignment);
  // Integer halves keep the quads on whole pixels: a centred width of 5 starts at -2.
  const int left = column == 0 ? 0 : column == 1 ? -blockWidth / 2 : -blockWidth;
  const int blockTop = row == 0 ? 0 : row == 1 ? blockHeight / 2 : blockHeight;
  _bounds = Rect(static_cast<float>(left), static_cast<float>(blockTop - blockHeight),
                 static_cast<float>(blockWidth), static_cast<float>(blockHeight));
  _lineCount = static_cast<int>(lines.size());

  for (std::size_t l = 0; l < lines.size(); ++l) {
    const Line& line = lines[l];
    const int free = blockWidth - placed[l].width;
    int pen = left + (column == 0 ? 0 : column == 1 ? free / 2 : free);
    // Baselines were measured down from the block's top while y grows upwards, hence the
    // subtraction.
    const int baseline = blockTop - placed[l].baseline;
    for (std::size_t i = line.begin; i < line.end; ++i) {
      const Item& item = items[i];
      if (item.glyph == nullptr) continue;
      const Glyph& glyph = *item.glyph;
      // A glyph with a negative page gets no quad but still moves the pen.
      if (glyph.page >= 0) {
        PlacedGlyph& out = _glyphs.emplace_back();
        out.page = glyph.page;
        out.quad = Rect(static_cast<float>(pen + glyph.left),
                        static_cast<float>(baseline + glyph.top - glyph.height),
                        static_cast<float>(glyph.width), static_cast<float>(glyph.height));
        out.uv = glyph.uv;
        out.color = item.color;
        out.line = static_cast<std::uint32_t>(l);
      }
      pen += glyph.advance;
    }
  }
}

}  // namespace engine
