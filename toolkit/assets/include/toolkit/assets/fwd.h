#pragma once

// Declarations of this module's types, for headers that only name them.

namespace Zarn::AssetLoading {

class AddressBuilder;
class AddressedFolderConfig;
class AddressedTemplateAsset;
template <class... Types>
class AddressedTemplateFactory;
class LoadHandleExtension;

}  // namespace Zarn::AssetLoading
