/*
 * Picks one asset reference by language and has the assets controller load it. The result goes
 * into a place held by shared pointer, which GetAsset reads and ReleaseAsset hands back to the
 * controller. The running load owns that place too, so it can finish after its holder is gone.
 */
#include "shell/assets/localized_asset_reference.h"

#include <stdexcept>
#include <utility>

#include "blank_text.h"
#include "engine/text/text_case.h"
#include "shell/assets/assets_controller.h"
#include "shell/localization/localization_controller.h"

namespace TuffinWickley::Configs::Common {

using Zarn::Core::Asyncs::Promise;

namespace {

// Keeps what the load ended with, even when the holder that asked is gone by then.
Promise<> RememberLoaded(std::shared_ptr<engine::AssetReference> place,
                         Promise<engine::AssetReference> load) {
  engine::AssetReference loaded = co_await load;
  *place = std::move(loaded);
}

}  // namespace

void detail::ThrowWrongAssetType(const engine::Object& asset, std::string_view wanted) {
  throw std::logic_error("LocalizedAssetReference: the asset '" + asset.name() + "' is a " +
                         std::string(asset.typeName()) + ", not a " + std::string(wanted));
}

LocalizedAssetReference::LocalizedAssetReference()
    : _loadedAsset(std::make_shared<engine::AssetReference>()) {}

// Sharing the pointer instead would let a load started on one copy change what the other reads.
LocalizedAssetReference::LocalizedAssetReference(const LocalizedAssetReference& other)
    : Dictionary(other), _loadedAsset(std::make_shared<engine::AssetReference>(*other._loadedAsset)) {}

LocalizedAssetReference& LocalizedAssetReference::operator=(const LocalizedAssetReference& other) {
  if (this != &other) {
    Dictionary::operator=(other);
    // A new place instead of a write into the old one: a load still running from before the
    // assignment then ends in the old place and cannot overwrite the copied reference.
    _loadedAsset = std::make_shared<engine::AssetReference>(*other._loadedAsset);
  }
  return *this;
}

Promise<> LocalizedAssetReference::LoadAsset(
    Controllers::Assets::AssetsController& assetsController, std::string_view langCode) {
  // A code passed in is looked up as written, so it must already be in lower case to match. With
  // keys "en" and "ru", "de" finds nothing and takes "en".
  const std::string code =
      detail::IsBlank(langCode)
          ? engine::ToLowerAscii(Controllers::LocalizationController::GetCurrentLanguageCode())
          : std::string(langCode);
  engine::AssetReference* reference = Find(code);
  if (reference == nullptr) reference = Find(std::string_view("en"));
  if (reference == nullptr) {
    Promise<> none = Promise<>::Create();
    none.SetResult();
    return none;
  }
  return RememberLoaded(_loadedAsset, assetsController.LoadAssetAsync(*reference));
}

void LocalizedAssetReference::ReleaseAsset(
    Controllers::Assets::AssetsController& assetsController) {
  // The place is written when a load ends, so a release during the very first load finds an empty
  // reference and frees nothing.
  assetsController.ReleaseAsset(*_loadedAsset);
}

}  // namespace TuffinWickley::Configs::Common
