#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset_reference.h"
#include "engine/core/object.h"
#include "engine/reflect/type_builder.h"
#include "framework/async/promise.h"
#include "shell/assets/serialized_dictionary.h"
#include "toolkit/audio/audio_config.h"

namespace TuffinWickley::Controllers::Assets {
class AssetsController;
}  // namespace TuffinWickley::Controllers::Assets

namespace TuffinWickley::Configs::Common {

// Spoken lines by sound id and language: `_localizedSoundsDict` maps "<sound id>_<code>" to a
// reference to an AudioConfig, and `_langCodeReplace` lets a language use another's lines
// ("uk" -> "ru"). The language code is mapped through that table; there is no fallback to
// another language.
class LocalizedAudioConfigDictionary : public engine::Object {
 public:
  static constexpr std::string_view kTypeName =
      "TuffinWickley.Configs.Common.LocalizedAudioConfigDictionary";
  static void Describe(engine::TypeBuilder<LocalizedAudioConfigDictionary>& b);
  std::string_view typeName() const override { return kTypeName; }

  // soundId + "_" + langCode.
  static std::string GetLocalizedId(std::string_view soundId, std::string_view langCode);
  // The code in lower case, or the lower-case code the replacement table gives for it.
  std::string ConvertLangCode(std::string_view langCode) const;

  // Loads, one after the other, every line whose key ends with the current language's
  // (converted) code, in the dictionary's order.
  Zarn::Core::Asyncs::Promise<> LoadAssetsAsync(
      Controllers::Assets::AssetsController& assetsController);
  // Loads, one after the other, the line of each sound id in `langCode` (empty or blank: the
  // current language's), converted; an id without a line is a warning and is skipped.
  Zarn::Core::Asyncs::Promise<> LoadAssetsAsync(
      Controllers::Assets::AssetsController& assetsController, std::span<const std::string> ids,
      std::string_view langCode = {});
  // The loaded line of the sound id in `langCode` (empty or blank: the current language's),
  // converted; null when there is no such line or it is not loaded.
  Zarn::Audio::AudioConfig* GetAudioConfig(std::string_view soundId,
                                           std::string_view langCode = {}) const;
  // Releases every loaded line through the controller.
  void ReleaseAssets(Controllers::Assets::AssetsController& assetsController);

  SerializedDictionary<std::string, engine::AssetReference>& localizedSounds() {
    return _localizedSoundsDict;
  }
  SerializedDictionary<std::string, std::string>& langCodeReplace() { return _langCodeReplace; }

 private:
  // The code asked for, or the current language's when blank, converted.
  std::string CodeFor(std::string_view langCode) const;

  SerializedDictionary<std::string, engine::AssetReference> _localizedSoundsDict;
  SerializedDictionary<std::string, std::string> _langCodeReplace;
};

}  // namespace TuffinWickley::Configs::Common
