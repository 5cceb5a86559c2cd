/*
 * Turns font bytes into FreeType faces and code points into atlas bitmaps. Load reads files and
 * hands the bytes to FromBytes, which opens each face through OpenFace. GetGlyph then rasterizes
 * on a cache miss, asks Place for room in the last atlas page, copies the bitmap there and records
 * its uv. Metrics and GetGlyph share the regular face and its current pixel size, so both set the
 * size before reading from it. Failed glyphs are cached like good ones and are not tried again.
 */
#include "engine/text/render/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/graphics/texture2d.h"
#include "engine/log/log.h"
#include "engine/platform/file.h"
#include "text_render_state.h"

namespace engine {

// One FreeType face with the library it came from. Each face has a library of its own, so a
// font may outlive the engine's modules, and fonts never share FreeType state.
struct Font::Face {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  std::vector<std::uint8_t> bytes;  // FreeType reads the file from here for the face's life
  int pixelSize = 0;                // the size the face is set to now

  // The face belongs to its library, so it goes first. The bytes member is destroyed only after
  // this body has run, so FreeType never holds a pointer to freed data.
  ~Face() {
    if (face != nullptr) FT_Done_Face(face);
    if (library != nullptr) FT_Done_FreeType(library);
  }

  // pixelSize changes only on success, so after a failure the next call for that size asks
  // FreeType again instead of returning early.
  bool SetPixelSize(int size) {
    if (size == pixelSize) return true;
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0) return false;
    pixelSize = size;
    return true;
  }
};

namespace {

constexpr int kPadding = 1;  // empty texels around each glyph, so bilinear sampling stays inside

// Packs the cache key into separate bit ranges: code points up to U+10FFFF fit in the low 21 bits,
// the clamped size starts at bit 21, and the styles use bits 40 and 41. 'A' (0x41) at 32 pixels,
// plain, gives 0x4000041.
std::uint64_t GlyphKey(char32_t codePoint, int pixelSize, GlyphStyle style) {
  return static_cast<std::uint64_t>(codePoint) | static_cast<std::uint64_t>(pixelSize) << 21 |
         static_cast<std::uint64_t>(style.bold) << 40 |
         static_cast<std::uint64_t>(style.italic) << 41;
}

// FreeType's 26.6 values count 64ths of a pixel: 96 is 1.5 and rounds to 2, and halves round away
// from zero.
int RoundedPixels(FT_Pos value26_6) { return static_cast<int>(std::lround(value26_6 / 64.0)); }

// Control characters get a glyph with no page and zero advance, so they show no missing-glyph box.
bool DrawsNothing(char32_t codePoint) {
  return codePoint < 0x20 || codePoint == 0x7F || (codePoint >= 0x80 && codePoint < 0xA0);
}

std::vector<std::uint8_t> ReadFontFile(const std::filesystem::path& path) {
  FileReadOptions options;
  options.maxBytes = Font::kMaxFontBytes;
  return File::ReadAllBytes(path, options);
}

}  // namespace

Font::Font(std::string name, std::unique_ptr<Face> regular, std::unique_ptr<Face> bold)
    : Object(std::move(name)), _regular(std::move(regular)), _bold(std::move(bold)) {}

// Defined here, where Face and Texture2D are complete types, as the unique_ptr members need.
Font::~Font() = default;

std::unique_ptr<Font::Face> Font::OpenFace(std::vector<std::uint8_t> bytes, std::string_view name) {
  if (bytes.size() > kMaxFontBytes) {
    Log::Error("Font '" + std::string(name) + "': " + std::to_string(bytes.size()) +
               " bytes is more than the limit of " + std::to_string(kMaxFontBytes));
    return nullptr;
  }
  auto face = std::make_unique<Face>();
  // The bytes move into the Face before FreeType opens them, because it keeps the pointer it is
  // given. Each later early return frees everything through Face's destructor.
  face->bytes = std::move(bytes);
  if (FT_Init_FreeType(&face->library) != 0) {
    Log::Error("Font '" + std::string(name) + "': FreeType could not start");
    return nullptr;
  }
  const FT_Error error = FT_New_Memory_Face(
      face->library, face->bytes.data(), static_cast<FT_Long>(face->bytes.size()), 0, &face->face);
  if (error != 0) {
    // Keeps the destructor from releasing a face that was never opened.
    face->face = nullptr;
    Log::Error("Font '" + std::string(name) + "' is not a font FreeType can read (error " +
               std::to_string(error) + ")");
    return nullptr;
  }
  if ((face->face->face_flags & FT_FACE_FLAG_SCALABLE) == 0) {
    Log::Error("Font '" + std::string(name) + "' has no outlines (only scalable fonts are used)");
    return nullptr;
  }
  FT_Select_Charmap(face->face, FT_ENCODING_UNICODE);
  return face;
}

std::unique_ptr<Font> Font::FromBytes(std::vector<std::uint8_t> bytes, std::string name,
                                      std::vector<std::uint8_t> boldBytes) {
  std::unique_ptr<Face> regular = OpenFace(std::move(bytes), name);
  if (!regular) return nullptr;
  std::unique_ptr<Face> bold;
  // A bold face that fails to open leaves bold null, and GetGlyph then emboldens regular outlines;
  // only a failed regular face fails the whole font.
  if (!boldBytes.empty()) {
    bold = OpenFace(std::move(boldBytes), name + " (bold)");
    if (!bold) Log::Warning("Font '" + name + "': bold text is emboldened from the regular face");
  }
  return std::unique_ptr<Font>(new Font(std::move(name), std::move(regular), std::move(bold)));
}

std::unique_ptr<Font> Font::Load(const std::filesystem::path& path,
                                 const std::filesystem::path& boldPath) {
  std::vector<std::uint8_t> regular;
  std::vector<std::uint8_t> bold;
  try {
    regular = ReadFontFile(path);
  } catch (const std::exception& error) {
    Log::Error("Font file " + path.string() + " cannot be read: " + error.what());
    return nullptr;
  }
  if (!boldPath.empty()) {
    try {
      bold = ReadFontFile(boldPath);
    } catch (const std::exception& error) {
      // bold stays empty here, which FromBytes treats as no bold companion.
      Log::Warning("Bold font file " + boldPath.string() + " cannot be read: " + error.what());
    }
  }
  return FromBytes(std::move(regular), path.stem().string(), std::move(bold));
}

bool Font::hasBoldFace() const { return _bold != nullptr; }

int Font::ClampPixelSize(float size) {
  // The negated test is true for NaN, which size < 1 would let through. The upper limit is applied
  // before rounding, so infinity gives 256; 36.5 gives 37.
  if (!(size >= 1.0f)) return 1;  // NaN too
  return static_cast<int>(std::lround(std::min(size, static_cast<float>(kMaxPixelSize))));
}

FontMetrics Font::Metrics(int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  const auto found = _metrics.find(pixelSize);
  if (found != _metrics.end()) return found->second;
  FontMetrics metrics;
  if (_regular->SetPixelSize(pixelSize)) {
    const FT_Size_Metrics& size = _regular->face->size->metrics;
    metrics.ascender = RoundedPixels(size.ascender);
    // FreeType measures the descender upwards, normally as a negative number, so the sign is
    // turned.
    metrics.descender = -RoundedPixels(size.descender);
    metrics.lineHeight = std::max(RoundedPixels(size.height), 1);
  } else {
    // When the size cannot be set, a line as tall as the pixel size stands in, and it is cached as
    // well.
    metrics = {pixelSize, 0, pixelSize};
  }
  _metrics.emplace(pixelSize, metrics);
  return metrics;
}

// Shelf packing: glyphs go left to right, and a shelf is as tall as its tallest glyph. A 10 by 12
// glyph takes 12 by 14 texels with padding; at _shelfX 505 it would end at 517, past 512, so it
// starts a new shelf. Only the last page is filled, and x and y receive the corner inside the
// padding.
bool Font::Place(int width, int height, int& x, int& y, int& page) {
  const int w = width + 2 * kPadding;
  const int h = height + 2 * kPadding;
  if (w > kPageSize || h > kPageSize) return false;
  if (!_pages.empty() && _shelfX + w > kPageSize) {  // next shelf
    _shelfY += _shelfHeight;
    _shelfX = 0;
    _shelfHeight = 0;
  }
  if (_pages.empty() || _shelfY + h > kPageSize) {
    if (static_cast<int>(_pages.size()) >= kMaxPages) return false;
    auto made = std::make_unique<Texture2D>(kPageSize, kPageSize, TextureFormat::Alpha8);
    made->SetName(name() + " atlas " + std::to_string(_pages.size()));
    made->SetFilterMode(FilterMode::Bilinear);
    _pages.push_back(std::move(made));
    _shelfX = 0;
    _shelfY = 0;
    _shelfHeight = 0;
  }
  x = _shelfX + kPadding;
  y = _shelfY + kPadding;
  page = static_cast<int>(_pages.size()) - 1;
  _shelfX += w;
  _shelfHeight = std::max(_shelfHeight, h);
  return true;
}

bool Font::HasGlyph(char32_t codePoint, GlyphStyle style) const {
  const Face& face = style.bold && _bold ? *_bold : *_regular;
  return FT_Get_Char_Index(face.face, static_cast<FT_ULong>(codePoint)) != 0;
}

const Glyph& Font::GetGlyph(char32_t codePoint, int pixelSize, GlyphStyle style) {
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  const std::uint64_t key = GlyphKey(codePoint, pixelSize, style);
  if (const auto found = _glyphs.find(key); found != _glyphs.end()) return found->second;
  // References to unordered_map elements survive rehashing, so callers may keep this one while
  // more glyphs are added. The entry starts with page -1, which each early return below leaves in
  // place.
  Glyph& glyph = _glyphs[key];
  if (DrawsNothing(codePoint)) return glyph;

  Face& face = style.bold && _bold ? *_bold : *_regular;
  if (!face.SetPixelSize(pixelSize)) return glyph;
  // Index 0 is the font's missing-glyph box, which is loaded and drawn like any other glyph.
  const FT_UInt index = FT_Get_Char_Index(face.face, static_cast<FT_ULong>(codePoint));
  // Embedded bitmaps are skipped because emboldening and slanting work on outlines; both must come
  // before rendering.
  if (FT_Load_Glyph(face.face, index, FT_LOAD_NO_BITMAP) != 0) return glyph;
  FT_GlyphSlot slot = face.face->glyph;
  if (style.bold && !_bold) FT_GlyphSlot_Embolden(slot);
  if (style.italic) FT_GlyphSlot_Oblique(slot);
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return glyph;

  const FT_Bitmap& bitmap = slot->bitmap;
  // Read after emboldening, which can widen the advance, and before Place, so a glyph that finds
  // no room still moves the pen.
  glyph.advance = RoundedPixels(slot->advance.x);
  glyph.left = slot->bitmap_left;
  glyph.top = slot->bitmap_top;
  glyph.width = static_cast<int>(bitmap.width);
  glyph.height = static_cast<int>(bitmap.rows);
  // A space ends here with its advance kept and no atlas room used.
  if (glyph.width == 0 || glyph.height == 0 || bitmap.buffer == nullptr) return glyph;

  int x = 0;
  int y = 0;
  int page = 0;
  if (!Place(glyph.width, glyph.height, x, y, page)) {
    if (!_warnedFull) {
      _warnedFull = true;
      Log::Warning("Font '" + name() + "': the glyph atlas is full (" + std::to_string(kMaxPages) +
                   " pages); further glyphs are not drawn");
    }
    return glyph;
  }
  Texture2D& texture = *_pages[static_cast<std::size_t>(page)];
  std::vector<std::uint8_t>& texels = texture.mutableStorage();
  // Bytes from one row to the next, which can exceed the width, so just glyph.width bytes of each
  // row are copied.
  const int pitch = bitmap.pitch;
  for (int row = 0; row < glyph.height; ++row) {
    // FreeType's rows run top down; the atlas keeps row 0 at the bottom.
    const std::uint8_t* source =
        pitch >= 0 ? bitmap.buffer + static_cast<std::ptrdiff_t>(row) * pitch
                   : bitmap.buffer + static_cast<std::ptrdiff_t>(glyph.height - 1 - row) * -pitch;
    // With y = 1 and height 10, source row 0 lands in atlas row 10 and source row 9 in row 1.
    std::uint8_t* destination = texels.data() +
                                static_cast<std::size_t>(y + glyph.height - 1 - row) * kPageSize +
                                static_cast<std::size_t>(x);
    std::copy(source, source + glyph.width, destination);
  }
  texture.Apply();
  const float size = static_cast<float>(kPageSize);
  // Set last, so a page of 0 or more means the texels are in place. The uv leaves the padding out.
  glyph.page = page;
  glyph.uv = Rect(static_cast<float>(x) / size, static_cast<float>(y) / size,
                  static_cast<float>(glyph.width) / size, static_cast<float>(glyph.height) / size);
  return glyph;
}

Font* Font::Default() {
  detail::TextRenderState& state = detail::TextRender();
  if (!state.defaultFont && !state.defaultFontTried) {
    // Set before loading, so a failed load is neither repeated nor logged again on later calls.
    state.defaultFontTried = true;
    state.defaultFont = Load(detail::kDefaultFontPath, detail::kDefaultBoldFontPath);
    if (!state.defaultFont) {
      Log::Error("The engine's font (fonts-dejavu-core) is not installed: texts draw nothing");
    }
  }
  return state.defaultFont.get();
}

}  // namespace engine
