#pragma once

// Draws a picture description with the engine's rasterizer and the engine's font: the
// background, each shape in order over the ones before (alpha blended), then the label. Shapes
// cover the pixels whose centres they hold, as every triangle the engine draws; glyphs are the
// font's own coverage, placed on whole pixels. Needs an engine with the graphics and text
// modules installed (engine::InstallModules).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tools/content/picture_description.h"

namespace engine {
class Texture2D;
}

namespace tuffin::content {

// The picture, RGBA32, with `labelText` as its label (the label's own text, or its term's text
// in one language; ignored without a label). nullptr, with `error`, when the engine's font has
// no glyph for a character of a glyph shape or of the label.
std::unique_ptr<engine::Texture2D> PaintPicture(const PictureDescription& picture,
                                                std::string_view labelText, std::string& error);

// The triangles that cover a simple polygon (either winding), as index triples into `points`;
// none for fewer than three points, a polygon without area, or an outline that crosses itself
// where no ear is left to cut.
std::vector<std::uint32_t> TriangulatePolygon(std::span<const engine::Vec2> points);

// The picture's "<file>.png.meta.json": one sprite over the whole picture, named `spriteName`
// unless the description names it.
std::string PictureMetaJson(const PictureDescription& picture, std::string_view spriteName);

}  // namespace tuffin::content
