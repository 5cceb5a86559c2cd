/*
 * Looks up a template by name, starts its copy and waits for it. StartInstance answers an unlisted
 * name with an invalid handle, which callers test before AwaitInstance; AwaitInstance turns a load
 * without an object into an exception.
 */
#include "toolkit/assets/addressed_template_factory.h"

#include <stdexcept>

#include "toolkit/assets/load_handle_extension.h"

namespace Zarn::AssetLoading::detail {

void AddressedTemplateFactoryBase::Describe(engine::TypeBuilder<AddressedTemplateFactoryBase>& b) {
  b.field("_root", &AddressedTemplateFactoryBase::_root)
      .field("_assets", &AddressedTemplateFactoryBase::_assets);
}

std::vector<std::string> AddressedTemplateFactoryBase::GetAssetNames() const {
  std::vector<std::string> names;
  names.reserve(_assets.size());
  for (const AddressedTemplateAsset& asset : _assets) names.push_back(asset.name());
  return names;
}

engine::LoadHandle<engine::SceneObject> AddressedTemplateFactoryBase::StartInstance(
    std::string_view assetName) const {
  for (const AddressedTemplateAsset& asset : _assets) {
    // The first match wins, so a later entry of the same name is listed by GetAssetNames but not
    // copied.
    if (asset.name() == assetName) return asset.reference().InstantiateAsync(_root.get(), false);
  }
  return {};
}

Core::Asyncs::Promise<engine::Ref<engine::SceneObject>> AddressedTemplateFactoryBase::AwaitInstance(
    engine::LoadHandle<engine::SceneObject> handle) {
  // Passes a copy of the handle, whose address and error are still needed below.
  engine::Ref<engine::SceneObject> object = co_await LoadHandleExtension::ToPromise(handle);
  if (!object) {
    std::string why =
        "AddressedTemplateFactory: the template at '" + handle.address() + "' made no object";
    if (!handle.error().empty()) why += ": " + handle.error();
    throw std::runtime_error(why);
  }
  co_return object;
}

}  // namespace Zarn::AssetLoading::detail
