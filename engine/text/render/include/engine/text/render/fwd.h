/*
 * Forward declarations for text rendering; the enum's fixed underlying type makes it complete
 * here.
 */
#pragma once

#include <cstdint>

namespace engine {

class Font;
struct Glyph;
struct GlyphStyle;
struct FontMetrics;
class TextLayout;
struct TextSettings;
struct PlacedGlyph;
enum class TextAnchor : std::uint8_t;
class TextRenderer;
class TextRenderModule;

}  // namespace engine
