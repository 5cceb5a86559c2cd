#pragma once

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace Zarn::AssetLoading {

// Registers the named template record and the folder marker, so content can name them. The
// addressed factories are class templates: each game factory registers its own subclass,
// described with the template as its base.
void RegisterToolkitAssetsTypes(engine::TypeRegistry& registry);

}  // namespace Zarn::AssetLoading
