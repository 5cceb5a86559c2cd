/*
 * Makes the player preferences the default storage on Awake; storage calls made earlier go to the
 * previous default.
 */
#include "framework/services/storage/prefs_storage_configurator.h"

#include "framework/services/storage/prefs_storage.h"
#include "framework/services/storage/zarn_storage.h"

namespace Zarn::Storage {

void PrefsStorageConfigurator::Awake() {
  StorageFactory<PrefsStorage> factory;
  ZarnStorage::OverrideStorage(factory);
}

}  // namespace Zarn::Storage
