/*
 * Asks the user files config to migrate each listed source store to one target, then makes the
 * target the default store. Setup must run before Migrate, which calls through the config that
 * Setup stored.
 */
#include "framework/services/storage/user_files_migration_controller.h"

#include "framework/services/storage/zarn_storage.h"

namespace Zarn::Storage {

void UserFilesMigrationController::Setup(engine::Ref<UserFiles::UserFilesConfig> userFilesConfig,
                                         std::vector<StorageType> sourceStorageTypes,
                                         StorageType targetStorageType) {
  _userFilesConfig = std::move(userFilesConfig);
  _sourceStorageTypes = std::move(sourceStorageTypes);
  _targetStorageType = targetStorageType;
}

void UserFilesMigrationController::Migrate() {
  for (StorageType source : _sourceStorageTypes) {
    if (source != StorageType::None) Migrate(source, _targetStorageType);
  }
  // The switch comes after the migrations. With a None target the default store stays as it was.
  if (_targetStorageType != StorageType::None) {
    const std::unique_ptr<IStorageFactory> factory =
        ZarnStorage::CreateStorageFactory(_targetStorageType);
    // OverrideStorage calls Create at once and keeps only the store, so the factory may end with
    // this block.
    ZarnStorage::OverrideStorage(*factory);
  }
}

void UserFilesMigrationController::Migrate(StorageType source, StorageType target) {
  _userFilesConfig->Migrate(source, target);
}

}  // namespace Zarn::Storage
