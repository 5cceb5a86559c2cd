/*
 * Describes the module's types by their stored fields and registers them with the type registry.
 */
#include "shell/assets/assets_types.h"

#include <string>

#include "engine/reflect/type_registry.h"
#include "shell/assets/assets_controller.h"
#include "shell/assets/localized_asset_reference.h"
#include "shell/assets/localized_audio_config_dictionary.h"

namespace TuffinWickley {

void Controllers::Assets::AssetsController::Describe(engine::TypeBuilder<AssetsController>& b) {
  // The two settings are the fields described, the same two that the copy constructor carries
  // over; the lists and timer flags are run-time state.
  b.name(std::string(kEngineTypeName))
      .field("_showLog", &AssetsController::_showLog)
      .field("_releasingInterval", &AssetsController::_releasingInterval);
}

void Configs::Common::LocalizedAssetReference::Describe(
    engine::TypeBuilder<LocalizedAssetReference>& b) {
  // The key and value lists and their store and restore hooks come from the base's description;
  // the loaded reference is not described, so it is not stored.
  b.base<Dictionary>();
}

void Configs::Common::LocalizedAudioConfigDictionary::Describe(
    engine::TypeBuilder<LocalizedAudioConfigDictionary>& b) {
  b.field("_localizedSoundsDict", &LocalizedAudioConfigDictionary::_localizedSoundsDict)
      .field("_langCodeReplace", &LocalizedAudioConfigDictionary::_langCodeReplace);
}

void Controllers::Assets::RegisterShellAssetsTypes(engine::TypeRegistry& registry) {
  registry.Register<AssetsController>();
  registry.Register<Configs::Common::LocalizedAssetReference>();
  registry.Register<Configs::Common::LocalizedAudioConfigDictionary>();
}

}  // namespace TuffinWickley
