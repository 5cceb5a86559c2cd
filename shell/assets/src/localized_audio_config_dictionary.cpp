/*
 * Finds spoken lines by a key built from sound id and language code, and loads them through the
 * assets controller. Loading and lookup convert the code the same way, so both arrive at the same
 * key. The loads run as coroutines over their own copies of the keys or ids, one line at a time,
 * and check before each line that the dictionary and controller still exist.
 */
#include "shell/assets/localized_audio_config_dictionary.h"

#include <utility>

#include "blank_text.h"
#include "engine/core/ref.h"
#include "engine/log/log.h"
#include "engine/text/text_case.h"
#include "shell/assets/assets_controller.h"
#include "shell/localization/localization_controller.h"

namespace TuffinWickley::Configs::Common {

using Controllers::Assets::AssetsController;
using Zarn::Core::Asyncs::Promise;

namespace {

using Dictionary = LocalizedAudioConfigDictionary;

// The dictionary and the controller may go while a line loads: what is left is not loaded.
Promise<> LoadKeys(engine::Ref<Dictionary> dictionary, engine::Ref<AssetsController> controller,
                   std::vector<std::string> keys) {
  for (const std::string& key : keys) {
    if (!dictionary || !controller) co_return;
    // Looked up afresh for each key, since the dictionary may change during a wait and a pointer
    // kept from before could dangle.
    engine::AssetReference* reference = dictionary->localizedSounds().Find(key);
    if (reference == nullptr) continue;
    co_await controller->LoadAssetAsync(*reference);
  }
}

// The ids and the code are taken by value because the caller's span and view may be gone once the
// coroutine resumes.
Promise<> LoadIds(engine::Ref<Dictionary> dictionary, engine::Ref<AssetsController> controller,
                  std::vector<std::string> ids, std::string langCode) {
  for (const std::string& id : ids) {
    if (!dictionary || !controller) co_return;
    engine::AssetReference* reference =
        dictionary->localizedSounds().Find(Dictionary::GetLocalizedId(id, langCode));
    if (reference == nullptr) {
      engine::Log::Warning("SoundId: " + id + " not found for langCode = " + langCode);
      continue;
    }
    co_await controller->LoadAssetAsync(*reference);
  }
}

}  // namespace

std::string LocalizedAudioConfigDictionary::GetLocalizedId(std::string_view soundId,
                                                           std::string_view langCode) {
  std::string id;
  // Room for both parts and the underscore: "hello" and "ru" need 5 + 1 + 2 = 8 characters for
  // "hello_ru".
  id.reserve(soundId.size() + 1 + langCode.size());
  return id.append(soundId).append("_").append(langCode);
}

std::string LocalizedAudioConfigDictionary::ConvertLangCode(std::string_view langCode) const {
  // Lowered before the lookup, so the table's keys must be in lower case to match. The table is
  // applied once: with "uk" -> "ru" and "ru" -> "en", "UK" gives "ru", not "en".
  std::string code = engine::ToLowerAscii(langCode);
  if (const std::string* replacement = _langCodeReplace.Find(code)) {
    return engine::ToLowerAscii(*replacement);
  }
  return code;
}

std::string LocalizedAudioConfigDictionary::CodeFor(std::string_view langCode) const {
  if (detail::IsBlank(langCode)) {
    return ConvertLangCode(Controllers::LocalizationController::GetCurrentLanguageCode());
  }
  return ConvertLangCode(langCode);
}

Promise<> LocalizedAudioConfigDictionary::LoadAssetsAsync(AssetsController& assetsController) {
  const std::string code =
      ConvertLangCode(Controllers::LocalizationController::GetCurrentLanguageCode());
  // The keys are copied out first, so no walk over the dictionary stays open while lines load.
  std::vector<std::string> keys;
  for (const auto& [key, reference] : _localizedSoundsDict) {
    if (key.ends_with(code)) keys.push_back(key);
  }
  return LoadKeys(engine::Ref<Dictionary>(this), engine::Ref<AssetsController>(&assetsController),
                  std::move(keys));
}

Promise<> LocalizedAudioConfigDictionary::LoadAssetsAsync(AssetsController& assetsController,
                                                          std::span<const std::string> ids,
                                                          std::string_view langCode) {
  return LoadIds(engine::Ref<Dictionary>(this), engine::Ref<AssetsController>(&assetsController),
                 std::vector<std::string>(ids.begin(), ids.end()), CodeFor(langCode));
}

Zarn::Audio::AudioConfig* LocalizedAudioConfigDictionary::GetAudioConfig(
    std::string_view soundId, std::string_view langCode) const {
  // For sound id "hello" and code "UK", with "uk" -> "ru" in the table, this reads the entry
  // "hello_ru".
  const engine::AssetReference* reference =
      _localizedSoundsDict.Find(GetLocalizedId(soundId, CodeFor(langCode)));
  return reference != nullptr ? reference->AssetAs<Zarn::Audio::AudioConfig>().get() : nullptr;
}

void LocalizedAudioConfigDictionary::ReleaseAssets(AssetsController& assetsController) {
  for (const auto& [key, reference] : _localizedSoundsDict) {
    // Two keys may hold the same address: the first release frees it, and for the second the
    // controller no longer finds an entry and does nothing.
    if (reference.Asset()) assetsController.ReleaseAsset(reference);
  }
}

}  // namespace TuffinWickley::Configs::Common
