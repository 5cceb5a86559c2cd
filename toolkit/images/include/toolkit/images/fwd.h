#pragma once

// Declarations of this module's types, for headers that only name them.

namespace Zarn::Fx::Sprites {

class RGBAImage;
class ColorWeight;
class TransparentImageException;
class ImageDecodeError;

}  // namespace Zarn::Fx::Sprites
