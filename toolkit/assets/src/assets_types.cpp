/*
 * Describes the fields content can set on the module's two content types and registers both;
 * registration has to come before content that names them is loaded.
 */
#include "toolkit/assets/assets_types.h"

#include "engine/reflect/type_builder.h"
#include "engine/reflect/type_registry.h"
#include "toolkit/assets/addressed_folder_config.h"
#include "toolkit/assets/addressed_template_asset.h"

namespace Zarn::AssetLoading {

void AddressedTemplateAsset::Describe(engine::TypeBuilder<AddressedTemplateAsset>& b) {
  b.field("_name", &AddressedTemplateAsset::_name)
      .field("_reference", &AddressedTemplateAsset::_reference);
}

// Nothing to describe: the type alone carries the meaning.
void AddressedFolderConfig::Describe(engine::TypeBuilder<AddressedFolderConfig>& /*b*/) {}

void RegisterToolkitAssetsTypes(engine::TypeRegistry& registry) {
  registry.Register<AddressedTemplateAsset>();
  registry.Register<AddressedFolderConfig>();
}

}  // namespace Zarn::AssetLoading
