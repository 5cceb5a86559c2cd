#pragma once

// A font: a TrueType or OpenType face read with FreeType, and the glyphs it has rasterized so
// far, packed into single-channel atlas pages that renderers sample. Main thread only.
//
// Glyphs are made on first use at a whole pixel size and kept for the font's life. A font may
// carry a bold face beside its regular one; bold text without it is emboldened from the regular
// outlines, and italic text is slanted from them.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/rect.h"

namespace engine {

class Texture2D;

struct GlyphStyle {
  bool bold = false;
  bool italic = false;
};

// One rasterized glyph, in pixels, with y up.
struct Glyph {
  int page = -1;  // the atlas page, -1 when there is nothing to draw (a space, a control)
  int width = 0;  // the bitmap's size
  int height = 0;
  int left = 0;     // the bitmap's left edge, right of the pen
  int top = 0;      // the bitmap's top edge, above the baseline
  int advance = 0;  // from this pen position to the next
  Rect uv;          // the bitmap's place in its page
};

// Line metrics at one pixel size, in whole pixels.
struct FontMetrics {
  int ascender = 0;    // above the baseline
  int descender = 0;   // below it (positive)
  int lineHeight = 0;  // baseline to baseline
};

class Font : public Object {
 public:
  // Font files larger than this are refused.
  static constexpr std::size_t kMaxFontBytes = 32u << 20;
  // Pixel sizes are clamped to 1 .. kMaxPixelSize.
  static constexpr int kMaxPixelSize = 256;
  static constexpr int kPageSize = 512;
  // Glyphs that would need a page past these are not drawn (logged once).
  static constexpr int kMaxPages = 32;

  // Reads a font file (and an optional bold companion); nullptr with a logged reason when a
  // file is missing, too large or not a font.
  static std::unique_ptr<Font> Load(const std::filesystem::path& path,
                                    const std::filesystem::path& boldPath = {});
  // The same from bytes in memory.
  static std::unique_ptr<Font> FromBytes(std::vector<std::uint8_t> bytes, std::string name,
                                         std::vector<std::uint8_t> boldBytes = {});

  // The engine's font: DejaVu Sans with its bold face, read on first use; nullptr (logged once)
  // when the files are not installed. Needs the text render module.
  static Font* Default();

  ~Font() override;
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  std::string_view typeName() const override { return "Font"; }

  // The glyph of a code point; a code point the font lacks gives its missing-glyph box.
  const Glyph& GetGlyph(char32_t codePoint, int pixelSize, GlyphStyle style = {});
  // Whether the face a style uses has a glyph of its own for the code point (GetGlyph draws
  // the missing-glyph box for one it lacks).
  bool HasGlyph(char32_t codePoint, GlyphStyle style = {}) const;
  FontMetrics Metrics(int pixelSize);
  bool hasBoldFace() const;

  // The atlas pages made so far (Alpha8, bilinear).
  int pageCount() const { return static_cast<int>(_pages.size()); }
  const Texture2D& page(int index) const { return *_pages.at(static_cast<std::size_t>(index)); }

  static int ClampPixelSize(float size);

 private:
  struct Face;
  Font(std::string name, std::unique_ptr<Face> regular, std::unique_ptr<Face> bold);
  static std::unique_ptr<Face> OpenFace(std::vector<std::uint8_t> bytes, std::string_view name);

  bool Place(int width, int height, int& x, int& y, int& page);

  std::unique_ptr<Face> _regular;
  std::unique_ptr<Face> _bold;
  std::unordered_map<std::uint64_t, Glyph> _glyphs;
  std::unordered_map<int, FontMetrics> _metrics;
  std::vector<std::unique_ptr<Texture2D>> _pages;
  int _shelfX = 0;  // the packing cursor in the last page
  int _shelfY = 0;
  int _shelfHeight = 0;
  bool _warnedFull = false;
};

}  // namespace engine
