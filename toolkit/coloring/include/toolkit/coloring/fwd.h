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
