#pragma once

// Declarations of this module's types, for headers that only name them.

namespace TuffinWickley::Minigames::Coloring {
template <class T>
class DataMap2D;
struct ColoringTextures;
struct ColoringTexturesWithAlpha;
class TextureRLEAsset;
}  // namespace TuffinWickley::Minigames::Coloring
