#pragma once

#include <concepts>

#include "engine/graphics/sprite_renderer.h"
#include "engine/math/color.h"

namespace Zarn::Core::GraphicsExtension {

// Anything drawn with a tint: sprite renderers and the UI graphics.
template <class G>
concept Tinted = requires(G& graphic, engine::Color color) {
  { graphic.color() } -> std::convertible_to<engine::Color>;
  graphic.SetColor(color);
};

// Replaces the alpha of the tint, keeping r, g and b.
template <Tinted Graphic>
void SetAlpha(Graphic& graphic, float value) {
  engine::Color color = graphic.color();
  color.a = value;
  graphic.SetColor(color);
}

}  // namespace Zarn::Core::GraphicsExtension
