/*
 * Paints a picture description into a texture and writes the metadata of its sprite. PaintPicture
 * first checks that shaders, font and glyphs are there, then queues the shapes in order with the
 * label last, and rasterizes the queue in one call. The queued batches own the vertices, indices
 * and materials the draws point to, so they must live until that call returns. The metadata is
 * made from the description alone and needs no painting.
 */
#include "tools/content/picture_painter.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>

#include <nlohmann/json.hpp>

#include "engine/graphics/rasterizer.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/texture2d.h"
#include "engine/text/render/font.h"
#include "engine/text/render/text_layout.h"
#include "engine/text/utf8.h"

namespace tuffin::content {
namespace {

using engine::Color;
using engine::RasterVertex;
using engine::Vec2;

constexpr std::string_view kTextShader = "Engine/Text";

// One draw and the storage its spans point into.
struct Batch {
  std::vector<RasterVertex> vertices;
  std::vector<std::uint32_t> indices;
  engine::MaterialView material;
  const engine::Shader* shader = nullptr;
};

// Colours travel in the vertices, so the material's own colour is white for each batch.
engine::MaterialView WhiteMaterial() {
  engine::MaterialView view;
  view.SetCount(2);
  view.slot(engine::BuiltinShaders::kColor).value = engine::Vec4(1.0f, 1.0f, 1.0f, 1.0f);
  return view;
}

class Painter {
 public:
  // Each lookup may come back null. ready must have returned true before anything else is called,
  // since the other methods use the pointers unchecked.
  Painter()
      : _shapes(engine::Shader::Find(engine::BuiltinShaders::kSprite)),
        _text(engine::Shader::Find(kTextShader)),
        _font(engine::Font::Default()) {}

  bool ready(std::string& error) const {
    if (_shapes == nullptr || _text == nullptr) {
      error = "the engine's graphics and text modules are not installed";
      return false;
    }
    if (_font == nullptr) {
      error = "the engine's font (fonts-dejavu-core) is not installed";
      return false;
    }
    return true;
  }

  // Stops at the first character the font lacks and returns it in `missing`, encoded again as
  // UTF-8 for the message.
  bool HasGlyphs(std::string_view text, bool bold, std::string& missing) const {
    for (std::size_t at = 0; at < text.size();) {
      const engine::Utf8Decoded decoded = engine::DecodeUtf8(text, at);
      // Steps by the length of the decoded character, not by one byte.
      at += decoded.length;
      if (decoded.codePoint < 0x20) continue;  // line breaks
      if (!_font->HasGlyph(decoded.codePoint, {bold, false})) {
        missing.clear();
        engine::AppendUtf8(missing, decoded.codePoint);
        return false;
      }
    }
    return true;
  }

  // Only queues batches; nothing is painted before Draw, which keeps the order of the calls, so
  // later shapes cover earlier ones.
  void Shape(const PictureShape& shape) {
    switch (shape.kind) {
      case ShapeKind::Rect: {
        // The position is the centre: at (50, 40) with size (20, 10), the corners run from (40,
        // 35) to (60, 45).
        const Vec2 half = shape.size * 0.5f;
        const std::vector<Vec2> corners = {shape.at - half,
                                           {shape.at.x + half.x, shape.at.y - half.y},
                                           shape.at + half,
                                           {shape.at.x - half.x, shape.at.y + half.y}};
        Fill(corners, {0, 1, 2, 0, 2, 3}, shape.color);
        break;
      }
      case ShapeKind::Ellipse: {
        const float rx = shape.size.x * 0.5f;
        const float ry = shape.size.y * 0.5f;
        // Sides short enough that the outline reads round at its size.
        const float perimeter = 2.0f * std::numbers::pi_v<float> * std::max(rx, ry);
        // One side for about four pixels of a circle with the larger radius: radius 50 gives 314.2
        // / 4, so 79 sides. Radius 5 would give 8 and is raised to 16.
        const int sides = std::clamp(static_cast<int>(std::ceil(perimeter / 4.0f)), 16, 512);
        // Vertex 0 is the centre and the outline starts at 1, hence the + 1 in the indices below.
        std::vector<Vec2> ring = {shape.at};
        std::vector<std::uint32_t> fan;
        for (int i = 0; i < sides; ++i) {
          const float angle =
              2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(sides);
          ring.push_back({shape.at.x + rx * std::cos(angle), shape.at.y + ry * std::sin(angle)});
          const auto here = static_cast<std::uint32_t>(i + 1);
          // The last triangle closes the ring: with 16 sides, i = 15 joins vertex 16 to 16 % 16 +
          // 1 = 1.
          const auto next = static_cast<std::uint32_t>((i + 1) % sides + 1);
          fan.insert(fan.end(), {0, here, next});
        }
        Fill(ring, std::move(fan), shape.color);
        break;
      }
      case ShapeKind::Polygon:
        // An outline without area yields no triangles, and Fill then queues nothing.
        Fill(shape.points, TriangulatePolygon(shape.points), shape.color);
        break;
      case ShapeKind::Glyph: {
        const engine::Glyph& glyph =
            _font->GetGlyph(shape.glyph, shape.fontSize, {shape.bold, false});
        // A glyph on no page has no bitmap to draw.
        if (glyph.page < 0) break;
        // The ink's centre on `at`, on whole pixels, so the bitmap lands texel for pixel.
        const float x = std::round(shape.at.x - static_cast<float>(glyph.width) / 2.0f);
        const float y = std::round(shape.at.y - static_cast<float>(glyph.height) / 2.0f);
        Quad(TextBatch(glyph.page),
             engine::Rect(x, y, static_cast<float>(glyph.width), static_cast<float>(glyph.height)),
             glyph.uv, shape.color);
        break;
      }
    }
  }

  void Label(const PictureLabel& label, std::string_view text) {
    engine::TextSettings settings;
    settings.font = _font;
    settings.fontSize = static_cast<float>(label.fontSize);
    settings.color = label.color;
    settings.bold = label.bold;
    settings.richText = false;  // a label's '<' is a letter
    settings.alignment = engine::TextAnchor::MiddleCenter;
    const engine::TextLayout layout = engine::TextLayout::Build(text, settings);
    // The origin is rounded once for the whole text, so the layout's spacing between glyphs stays
    // as it was built.
    const Vec2 origin(std::round(label.at.x), std::round(label.at.y));
    for (const engine::PlacedGlyph& placed : layout.glyphs()) {
      const engine::Rect quad(placed.quad.x + origin.x, placed.quad.y + origin.y, placed.quad.width,
                              placed.quad.height);
      // Each glyph gets a batch of its own, as two glyphs of one text may lie on different pages.
      Quad(TextBatch(placed.page), quad, placed.uv, placed.color);
    }
  }

  // The draws hold views into the batches, so no batch may be added or changed until the
  // rasterizer returns.
  void Draw(engine::Texture2D& target, Color background) {
    std::vector<engine::RasterDraw> draws;
    for (const Batch& batch : _batches) {
      engine::RasterDraw draw;
      draw.vertices = batch.vertices;
      draw.indices = batch.indices;
      draw.fragment = batch.shader->fragment;
      draw.kind = batch.shader->kind;
      draw.material = &batch.material;
      draw.blend = engine::BlendMode::Alpha;
      draws.push_back(draw);
    }
    engine::RasterTarget raster;
    // The rasterizer writes straight into the texture's storage; PaintPicture calls Apply
    // afterwards.
    raster.color = target.mutableStorage().data();
    raster.width = target.width();
    raster.height = target.height();
    raster.format = target.format();
    engine::RasterClear clear;
    // The clear is part of the same call, so the background also shows where no batch draws.
    clear.color = true;
    clear.value = background;
    engine::Rasterizer::Draw(raster, clear, draws);
  }

 private:
  // Each point becomes the vertex of the same number, so indices into the outline serve as they
  // are. Shapes have no texture, and one fixed uv does for all vertices.
  void Fill(std::span<const Vec2> points, std::vector<std::uint32_t> indices, Color color) {
    if (indices.empty()) return;
    Batch& batch = _batches.emplace_back();
    batch.shader = _shapes;
    batch.material = WhiteMaterial();
    for (const Vec2 point : points) batch.vertices.push_back({point, {0.5f, 0.5f}, color});
    batch.indices = std::move(indices);
  }

  // The reference stays good when more batches follow, since adding at a deque's end moves no
  // element. The page must not be negative.
  Batch& TextBatch(int page) {
    Batch& batch = _batches.emplace_back();
    batch.shader = _text;
    batch.material = WhiteMaterial();
    batch.material.slot(engine::BuiltinShaders::kMainTex).texture = _font->page(page).pixels();
    return batch;
  }

  static void Quad(Batch& batch, const engine::Rect& quad, const engine::Rect& uv, Color color) {
    // Indices count from the vertices already there, so several quads could share a batch.
    const auto first = static_cast<std::uint32_t>(batch.vertices.size());
    batch.vertices.push_back({{quad.xMin(), quad.yMin()}, {uv.xMin(), uv.yMin()}, color});
    batch.vertices.push_back({{quad.xMax(), quad.yMin()}, {uv.xMax(), uv.yMin()}, color});
    batch.vertices.push_back({{quad.xMax(), quad.yMax()}, {uv.xMax(), uv.yMax()}, color});
    batch.vertices.push_back({{quad.xMin(), quad.yMax()}, {uv.xMin(), uv.yMax()}, color});
    batch.indices.insert(batch.indices.end(),
                         {first, first + 1, first + 2, first, first + 2, first + 3});
  }

  const engine::Shader* _shapes;
  const engine::Shader* _text;
  engine::Font* _font;
  std::deque<Batch> _batches;  // a deque: the draws' spans must not move
};

// Twice the signed area of the triangle o, a, b; positive when its corners run counter-clockwise.
// For (0,0), (4,0), (0,3) it is 12.
float Cross(Vec2 o, Vec2 a, Vec2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Expects a, b, c counter-clockwise. A point on an edge counts as inside, so a corner that touches
// another vertex is not cut.
bool Inside(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f;
}

}  // namespace

// Cuts off one corner at a time whose triangle holds no other vertex, and returns indices into the
// points. A simple outline of n points without flat corners gives n - 2 triangles; fewer than
// three points or no area gives none.
std::vector<std::uint32_t> TriangulatePolygon(std::span<const Vec2> points) {
  std::vector<std::uint32_t> triangles;
  if (points.size() < 3) return triangles;
  // This is twice the signed area, and only its sign matters. The square (0,0), (2,0), (2,2),
  // (0,2) adds 0 + 4 + 4 + 0 = 8, so it runs counter-clockwise.
  double area = 0.0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Vec2 a = points[i];
    const Vec2 b = points[(i + 1) % points.size()];
    area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  if (area == 0.0) return triangles;
  // Counter-clockwise from here on: ears are the corners that turn left.
  std::vector<std::uint32_t> remaining(points.size());
  // A clockwise outline is listed backwards, four points as 3, 2, 1, 0. The indices still name the
  // caller's points.
  for (std::size_t i = 0; i < points.size(); ++i) {
    remaining[i] = static_cast<std::uint32_t>(area > 0.0 ? i : points.size() - 1 - i);
  }
  while (remaining.size() > 3) {
    bool cut = false;
    for (std::size_t i = 0; i < remaining.size(); ++i) {
      const std::uint32_t ia = remaining[(i + remaining.size() - 1) % remaining.size()];
      const std::uint32_t ib = remaining[i];
      const std::uint32_t ic = remaining[(i + 1) % remaining.size()];
      const Vec2 a = points[ia];
      const Vec2 b = points[ib];
      const Vec2 c = points[ic];
      if (Cross(a, b, c) <= 0.0f) continue;  // a reflex or flat corner
      bool empty = true;
      // Only vertices not yet cut off are tested, and the triangle's own corners are left out
      // because they would count as inside.
      for (const std::uint32_t other : remaining) {
        if (other != ia && other != ib && other != ic && Inside(points[other], a, b, c)) {
          empty = false;
          break;
        }
      }
      if (!empty) continue;
      triangles.insert(triangles.end(), {ia, ib, ic});
      // Removing the tip changes the angle at both neighbours, so the search starts over from the
      // first corner.
      remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(i));
      cut = true;
      break;
    }
    if (!cut) return triangles;  // the outline crosses itself: what was cut so far is drawn
  }
  triangles.insert(triangles.end(), {remaining[0], remaining[1], remaining[2]});
  return triangles;
}

// Returns null with the error set when something needed is missing. All glyphs are checked before
// anything is queued, so a missing one fails the picture instead of leaving a gap in it.
std::unique_ptr<engine::Texture2D> PaintPicture(const PictureDescription& picture,
                                                std::string_view labelText, std::string& error) {
  Painter painter;
  if (!painter.ready(error)) return nullptr;
  std::string missing;
  // Counting over all shapes, not just glyphs, keeps the number in the message equal to the place
  // in the description.
  for (std::size_t i = 0; i < picture.shapes.size(); ++i) {
    const PictureShape& shape = picture.shapes[i];
    if (shape.kind != ShapeKind::Glyph) continue;
    std::string glyph;
    engine::AppendUtf8(glyph, shape.glyph);
    if (!painter.HasGlyphs(glyph, shape.bold, missing)) {
      error = "shapes[" + std::to_string(i) + "]: the engine's font has no glyph '" + missing + "'";
      return nullptr;
    }
  }
  // The text is passed in because a label with a term has a different one for each language.
  if (picture.label && !painter.HasGlyphs(labelText, picture.label->bold, missing)) {
    error = "label: the engine's font has no glyph '" + missing + "' (in \"" +
            std::string(labelText) + "\")";
    return nullptr;
  }
  // The label is queued last and so lies over all shapes.
  for (const PictureShape& shape : picture.shapes) painter.Shape(shape);
  if (picture.label) painter.Label(*picture.label, labelText);
  auto texture = std::make_unique<engine::Texture2D>(picture.width, picture.height);
  painter.Draw(*texture, picture.background);
  texture->Apply();
  return texture;
}

// Filter and wrap are stored as the numbers of their enum values, so renumbering an enum changes
// what existing files mean. The sprite's rect is always the whole picture.
std::string PictureMetaJson(const PictureDescription& picture, std::string_view spriteName) {
  const PictureSprite& sprite = picture.sprite;
  nlohmann::ordered_json meta;
  meta["filter"] = static_cast<int>(picture.filter);
  meta["wrap"] = static_cast<int>(picture.wrap);
  nlohmann::ordered_json entry;
  // A name in the description wins over the one derived from the address, and then it is the same
  // in each language's picture.
  entry["name"] = sprite.name.empty() ? std::string(spriteName) : sprite.name;
  entry["rect"] = {0, 0, picture.width, picture.height};
  entry["pivot"] = {sprite.pivot.x, sprite.pivot.y};
  entry["ppu"] = sprite.pixelsPerUnit;
  entry["border"] = {sprite.border.x, sprite.border.y, sprite.border.z, sprite.border.w};
  // The explicit array call makes a list with one sprite; bare braces around a single object can
  // be taken for the object itself.
  meta["sprites"] = nlohmann::ordered_json::array({entry});
  return meta.dump() + "\n";
}

}  // namespace tuffin::content
