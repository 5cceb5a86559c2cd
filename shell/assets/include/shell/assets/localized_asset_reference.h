#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/asset_reference.h"
#include "engine/core/object.h"
#include "engine/core/type_name.h"
#include "engine/reflect/type_builder.h"
#include "framework/async/promise.h"
#include "shell/assets/serialized_dictionary.h"

namespace TuffinWickley::Controllers::Assets {
class AssetsController;
}  // namespace TuffinWickley::Controllers::Assets

namespace TuffinWickley::Configs::Common {

namespace detail {
[[noreturn]] void ThrowWrongAssetType(const engine::Object& asset, std::string_view wanted);
}  // namespace detail

// One asset per language: a dictionary from language code (lower case, as content writes it) to
// asset reference, "en" standing for every language it lacks.
//   {"m_Keys": ["en", "ru"], "m_Values": [{"$asset": "voices/en"}, {"$asset": "voices/ru"}]}
class LocalizedAssetReference : public SerializedDictionary<std::string, engine::AssetReference> {
 public:
  using Dictionary = SerializedDictionary<std::string, engine::AssetReference>;
  static constexpr std::string_view kTypeName =
      "TuffinWickley.Configs.Common.LocalizedAssetReference";
  static void Describe(engine::TypeBuilder<LocalizedAssetReference>& b);

  LocalizedAssetReference();
  // A copy has the same entries and the same loaded reference, and a place of its own for the
  // next one.
  LocalizedAssetReference(const LocalizedAssetReference& other);
  LocalizedAssetReference& operator=(const LocalizedAssetReference& other);

  // Loads, through the assets controller, the asset of `langCode` (empty or blank: the current
  // language's code in lower case), or the "en" one when there is none for it; with neither it
  // completes at once and loads nothing. Once loaded, that reference is the one GetAsset reads.
  // A load may outlive this holder.
  Zarn::Core::Asyncs::Promise<> LoadAsset(Controllers::Assets::AssetsController& assetsController,
                                          std::string_view langCode = {});
  // The loaded asset as a T; null while none is loaded. An asset of another type throws
  // std::logic_error naming both types.
  template <class T>
  T* GetAsset() const;
  // Releases the loaded reference through the controller (for every holder).
  void ReleaseAsset(Controllers::Assets::AssetsController& assetsController);
  // The reference the last LoadAsset loaded; empty before.
  const engine::AssetReference& loadedAsset() const { return *_loadedAsset; }

 private:
  std::shared_ptr<engine::AssetReference> _loadedAsset;  // shared with a running load
};

template <class T>
T* LocalizedAssetReference::GetAsset() const {
  engine::Object* asset = _loadedAsset->Asset().get();
  if (asset == nullptr) return nullptr;
  T* typed = dynamic_cast<T*>(asset);
  if (typed == nullptr) {
    if constexpr (requires { std::string_view(T::kTypeName); }) {
      detail::ThrowWrongAssetType(*asset, T::kTypeName);
    } else {
      detail::ThrowWrongAssetType(*asset, engine::TypeNameOf<T>());
    }
  }
  return typed;
}

}  // namespace TuffinWickley::Configs::Common
