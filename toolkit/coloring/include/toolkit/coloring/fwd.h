#pragma once

// Declarations of this module's types, for headers that only name them.

namespace Zarn::Game::Coloring::Core {

class RGBAColor;
class RGBAPaletteColor;
class RGBAPalette;
class RGBAPaletteImage;
class ImageRect;

namespace RLECompression {
class RLELine;
class IRLELineReader;
class IRLELineWriter;
class RLECompressor;
class RLEDecompressor;
class RLESprite;
}  // namespace RLECompression

}  // namespace Zarn::Game::Coloring::Core

namespace Zarn::Fx::Sprites::Coloring {

class Palette;
class FillAmountPalette;
class ZarnColoring;
class ZarnColoringArea;
class ZarnColoringSprite;
class ZarnColoringCreationConfig;

}  // namespace Zarn::Fx::Sprites::Coloring
