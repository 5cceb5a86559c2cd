#pragma once

#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"

namespace engine {

class DrawSink;
class Material;
class TextLayout;

// Adds a layout's glyphs to a renderer's draw: one run of quads per atlas page, through
// `material` with the page as its "_MainTex", each glyph in its run colour times `tint`.
// `layoutToWorld` takes layout pixels (x, y, 0) to world space. A layout whose font is gone
// must not be drawn.
void DrawTextLayout(DrawSink& sink, const TextLayout& layout, const Material& material,
                    const Matrix4x4& layoutToWorld, Color tint = Color::white);

// The engine's text material: Engine/Text, which draws the vertex colour with the atlas's
// coverage as alpha, times "_Color". Needs the text render module.
const Material& DefaultTextMaterial();

}  // namespace engine
