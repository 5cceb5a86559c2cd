/*
 * Ties the picture asset's four stored fields to the names used for them in content and enters the
 * type in the registry.
 */
#include "minigames/creative/line_art/line_art_types.h"

#include "engine/reflect/type_registry.h"
#include "minigames/creative/line_art/texture_rle_asset.h"

namespace TuffinWickley::Minigames::Coloring {

void TextureRLEAsset::Describe(engine::TypeBuilder<TextureRLEAsset>& b) {
  // These strings name the stored fields, so changing one affects existing content, while renaming
  // a member does not.
  b.field("_width", &TextureRLEAsset::_width)
      .field("_height", &TextureRLEAsset::_height)
      .field("_bpp", &TextureRLEAsset::_bpp)
      .field("_data", &TextureRLEAsset::_data);
}

}  // namespace TuffinWickley::Minigames::Coloring

namespace TuffinWickley::Minigames {

void RegisterCreativeLineArtTypes(engine::TypeRegistry& registry) {
  registry.Register<Coloring::TextureRLEAsset>();
}

}  // namespace TuffinWickley::Minigames
