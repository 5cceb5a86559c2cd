#pragma once

// Text laid out into glyph quads: lines broken at new lines and, with a wrap width, at spaces;
// rich-text runs styled; lines aligned. Everything is in layout pixels with y up, measured from
// the layout's anchor point, and every glyph sits on whole pixels, so a layout drawn one layout
// pixel to one target pixel reproduces the font's bitmaps exactly.
//
// A layout is a value: build it again when the text or the settings change. It refers to its
// font's atlas pages by number, so it is drawn only while its font lives.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vec2.h"

namespace engine {

class Font;

// Where the anchor point lies on the laid-out block, and how lines align in it.
enum class TextAnchor : std::uint8_t {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

struct TextSettings {
  Font* font = nullptr;    // the engine's font when null
  float fontSize = 32.0f;  // pixels per em; a size tag overrides it for its run
  Color color = Color::white;
  bool bold = false;  // the whole text's style, which rich-text tags style runs from
  bool italic = false;
  bool richText = true;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float wrapWidth = 0.0f;    // > 0: lines are broken at spaces to fit, and aligned in this width
  float lineSpacing = 1.0f;  // times the font's line height
};

struct PlacedGlyph {
  int page = 0;
  Rect quad;  // layout pixels
  Rect uv;    // in the atlas page
  Color color;
  std::uint32_t line = 0;
};

class TextLayout {
 public:
  // Code points past this are not laid out (logged).
  static constexpr std::size_t kMaxCodePoints = 1u << 16;

  TextLayout() = default;
  static TextLayout Build(std::string_view text, const TextSettings& settings);
  // The same into this layout, keeping its storage (a label laid out again allocates nothing).
  void Rebuild(std::string_view text, const TextSettings& settings);

  std::span<const PlacedGlyph> glyphs() const { return _glyphs; }
  // The block the lines fill (the wrap width wide when there is one), in layout pixels.
  Rect bounds() const { return _bounds; }
  int lineCount() const { return _lineCount; }
  // The font the glyphs come from; nullptr when there was none to use.
  Font* font() const { return _font; }

 private:
  std::vector<PlacedGlyph> _glyphs;
  Rect _bounds;
  int _lineCount = 0;
  Font* _font = nullptr;
};

}  // namespace engine
