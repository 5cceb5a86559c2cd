#pragma once

// What a picture of one glyph on a background must hold, worked out from the engine font's own
// bitmap rather than by drawing: the tests' measure of the painter.

#include "engine/graphics/texture2d.h"
#include "engine/math/color.h"
#include "tools/content/picture_description.h"

namespace tuffin::content::testing {

// The pixel (x, y) of `picture` when its shapes are glyphs alone: the background blended with
// each glyph's colour by its bitmap's coverage there (in order).
engine::Color ExpectedGlyphPixel(const PictureDescription& picture, int x, int y);

// Whether the two differ by at most a byte and a half in any channel.
bool NearColor(engine::Color a, engine::Color b);

// The first pixel of `texture` that is not what ExpectedGlyphPixel says, as "x, y"; empty when
// every pixel is, or the sizes differ ("size").
std::string FirstWrongGlyphPixel(const PictureDescription& picture,
                                 const engine::Texture2D& texture);

}  // namespace tuffin::content::testing
