#pragma once

#include <string_view>

// The shaders the sprite effects draw with, registered with an engine by Register.
//
// "Zarn/Fx/SpriteUVScroll": a sprite whose texture is sampled at its coordinate plus "_UVOffset"
// (x and y), wrapped into [0, 1), times the vertex colour and "_Color", alpha blended. The
// SpriteUVScroll component moves the offset.
namespace Zarn::Fx::Sprites::SpriteEffectsShaders {

inline constexpr std::string_view kUVScroll = "Zarn/Fx/SpriteUVScroll";
// The slots of its properties.
inline constexpr int kMainTex = 0;
inline constexpr int kColor = 1;
inline constexpr int kUVOffset = 2;

// Registers the shaders with the current engine (once per engine: a second call throws, as for
// any shader name taken).
void Register();

}  // namespace Zarn::Fx::Sprites::SpriteEffectsShaders
