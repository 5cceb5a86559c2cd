#pragma once

// A placeholder picture described in text (`*.picture.json`), which the content tool draws into a
// PNG with its sprite metadata:
//
//   {"size": [256, 256],                      width and height in pixels, 1 .. kMaxSide
//    "background": "#FFE9B0",                 "#RRGGBB" or "#RRGGBBAA"; transparent when left out
//    "shapes": [                              drawn in order, each over the ones before
//      {"shape": "rect", "at": [128, 60], "size": [200, 40], "color": "#8B5A2B"},
//      {"shape": "ellipse", "at": [128, 140], "size": [160, 120], "color": "#E07A2F"},
//      {"shape": "polygon", "points": [[60, 180], [90, 240], [110, 180]], "color": "#E07A2F"},
//      {"shape": "glyph", "text": "A", "at": [128, 128], "size": 200, "color": "#D03030",
//       "font"?: "DejaVu Sans", "bold"?: true}],
//    "label"?: {"text": "cat" | "term": "Words/Cat", "at"?: [128, 24], "size"?: 40,
//               "color"?: "#202020", "font"?: "DejaVu Sans", "bold"?: true},
//    "sprite"?: {"name"?: "Cat", "pivot"?: [0.5, 0.5], "ppu"?: 100, "border"?: [0, 0, 0, 0]},
//    "filter"?: "bilinear" | "point",          how the picture is sampled: "bilinear" unless set
//    "wrap"?: "clamp" | "repeat"}              "repeat" for a pattern that tiles, else "clamp"
//
// Positions are pixels from the bottom-left corner, y up, as the engine's textures keep them.
// "at" is the centre of a rectangle, an ellipse (whose "size" is its two diameters), a glyph's
// ink and the label's line. A glyph is one character; a polygon is a simple outline of 3 ..
// kMaxPolygonPoints points, convex or not. A label names its text outright or a term of the
// language table, and then one picture is drawn for each language that has the term. Fonts are
// the engine's: "DejaVu Sans" only. The sprite covers the whole picture; its name is the
// picture's by default.
//
// The reader is strict: an unknown key, a value of the wrong shape, a number out of its range or
// a file past a limit is refused with an error naming the file and the place.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/graphics/texture_format.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/math/vec4.h"

namespace tuffin::content {

inline constexpr std::string_view kPictureSuffix = ".picture.json";
inline constexpr std::string_view kEngineFontName = "DejaVu Sans";

enum class ShapeKind { Rect, Ellipse, Polygon, Glyph };

struct PictureShape {
  ShapeKind kind = ShapeKind::Rect;
  engine::Color color = engine::Color::black;
  engine::Vec2 at;                   // rect, ellipse, glyph
  engine::Vec2 size;                 // rect, ellipse
  std::vector<engine::Vec2> points;  // polygon
  char32_t glyph = 0;                // glyph
  int fontSize = 0;                  // glyph: pixels per em
  bool bold = false;                 // glyph
};

struct PictureLabel {
  std::string text;  // the label itself, or
  std::string term;  // the term of the language table whose text it is
  engine::Vec2 at;
  int fontSize = 40;
  engine::Color color{0.125f, 0.125f, 0.125f, 1.0f};
  bool bold = true;
};

struct PictureSprite {
  std::string name;  // empty: the picture's name
  engine::Vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100.0f;
  engine::Vec4 border;  // left, bottom, right, top
};

struct PictureDescription {
  static constexpr std::size_t kMaxBytes = 64u << 10;
  static constexpr int kMaxSide = 2048;
  static constexpr std::size_t kMaxShapes = 256;
  static constexpr std::size_t kMaxPolygonPoints = 64;
  static constexpr std::size_t kMaxLabelBytes = 256;
  static constexpr int kMaxFontSize = 256;  // the engine's largest glyphs
  static constexpr int kMaxNesting = 8;

  int width = 0;
  int height = 0;
  engine::Color background = engine::Color::clear;
  std::vector<PictureShape> shapes;
  std::optional<PictureLabel> label;
  PictureSprite sprite;
  engine::FilterMode filter = engine::FilterMode::Bilinear;
  engine::TextureWrapMode wrap = engine::TextureWrapMode::Clamp;
};

// The description, or nullopt with `error` saying what is wrong ("pictures/cat.picture.json:
// shapes[2].color: expected \"#RRGGBB\" or \"#RRGGBBAA\"").
std::optional<PictureDescription> ReadPictureDescription(std::string_view text,
                                                         std::string_view fileName,
                                                         std::string& error);

}  // namespace tuffin::content
