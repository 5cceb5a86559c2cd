#pragma once

// Declarations of this module's types, for headers that only name them.

namespace Zarn::Fx::Sprites {

class BackgroundHorizontalScroll;
class BackgroundVerticalScroll;
class GrassSpritesPackH;
class IScrollReset;
class SpriteUVScroll;
class VignetingSprite;
class ZarnMaterialsColor;
class ZarnSpriteAdditionalJpgTexture;
class ZarnSpriteMaterialCenter;
class ZarnSpriteMaterialTextureTransform;
struct BackgroundScrollItem;
struct ScrollItem;

}  // namespace Zarn::Fx::Sprites

namespace Zarn::Fx::Fur {
class ZarnFur;
}  // namespace Zarn::Fx::Fur

namespace Zarn::Fx::Common::Sources {
class RenderersGroup;
}  // namespace Zarn::Fx::Common::Sources
