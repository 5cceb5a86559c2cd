#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/graphics/material.h"
#include "engine/text/render/font.h"

namespace engine::detail {

// Scratch of one layout pass, kept by the module so steady layouts allocate nothing.
struct LayoutItem {
  const Glyph* glyph = nullptr;
  int pixelSize = 0;
  Color color;
  bool space = false;
  bool newline = false;
};
struct LayoutLine {
  std::size_t begin = 0;  // items [begin, end)
  std::size_t end = 0;
};
struct LayoutLinePlace {
  int width = 0;
  int baseline = 0;  // below the block's top
};
struct LayoutScratch {
  std::vector<LayoutItem> items;
  std::vector<LayoutLine> lines;
  std::vector<LayoutLinePlace> placed;
};

// The text render module's state in the engine context.
struct TextRenderState {
  LayoutScratch scratch;
  std::unique_ptr<Material> textMaterial;  // Engine/Text, the default of text renderers
  std::unique_ptr<Font> defaultFont;
  bool defaultFontTried = false;
};

TextRenderState& TextRender();
TextRenderState* FindTextRender() noexcept;

// The engine's font, from Debian's fonts-dejavu-core.
inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kDefaultBoldFontPath =
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

}  // namespace engine::detail
