#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "framework/services/storage/storage_type.h"
#include "framework/services/storage/user_files_config.h"

namespace Zarn::Storage {

// Moves the user files from the authored source stores into the target store, then makes the
// target the default store. Bound to a scene event; no game code calls it.
class UserFilesMigrationController : public engine::Behaviour {
  ENGINE_COMPONENT(UserFilesMigrationController, "Zarn.Storage.UserFilesMigrationController");

 public:
  void Setup(engine::Ref<UserFiles::UserFilesConfig> userFilesConfig,
             std::vector<StorageType> sourceStorageTypes, StorageType targetStorageType);

  // Each source in order (None skipped), then, unless the target is None, the default store
  // becomes a store of the target kind. A None target (the default) moves nothing: every
  // source's files stay where they are.
  void Migrate();

 private:
  void Migrate(StorageType source, StorageType target);

  engine::Ref<UserFiles::UserFilesConfig> _userFilesConfig;
  std::vector<StorageType> _sourceStorageTypes;
  StorageType _targetStorageType = StorageType::None;
};

}  // namespace Zarn::Storage
