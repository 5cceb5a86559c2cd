#pragma once

#include <string_view>

namespace Zarn::Fx::Sprites::Coloring {

// The shader of coloring sprites, registered with the engine by Register (once per engine,
// before content makes materials with it). It reads each pixel's alpha byte of "_MainTex" as an
// area number and draws that pixel of row 0 of the 256-wide "_Palette" with its own alpha, tinted
// by the vertex colour and "_Color", alpha blended. Without a palette nothing is drawn.
namespace ColoringShaders {
inline constexpr std::string_view kPaletteSprite = "Zarn/Coloring/PaletteSprite";
// The slots of its properties.
inline constexpr int kMainTex = 0;
inline constexpr int kColor = 1;
inline constexpr int kPalette = 2;
void Register();
}  // namespace ColoringShaders

}  // namespace Zarn::Fx::Sprites::Coloring
