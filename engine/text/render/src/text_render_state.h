#pragma once

#include <memory>

#include "engine/graphics/material.h"
#include "engine/text/render/font.h"

namespace engine::detail {

// The text render module's state in the engine context.
struct TextRenderState {
  std::unique_ptr<Material> textMaterial;  // Engine/Text, the default of text renderers
  std::unique_ptr<Font> defaultFont;
  bool defaultFontTried = false;
};

TextRenderState& TextRender();

// The engine's font, from Debian's fonts-dejavu-core.
inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kDefaultBoldFontPath =
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

}  // namespace engine::detail
