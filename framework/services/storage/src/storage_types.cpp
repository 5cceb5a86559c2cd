/*
 * Registers the dump, user file and user info types with the given registry. This has to run
 * before code looks them up there, and a further type that needs a lookup must be added here.
 */
#include "framework/services/storage/storage_types.h"

#include "engine/reflect/type_registry.h"
#include "framework/services/storage/dump_model.h"
#include "framework/services/storage/user_files_config.h"
#include "framework/services/storage/user_info.h"

namespace Zarn::Storage {

void RegisterFrameworkServicesStorageTypes(engine::TypeRegistry& registry) {
  registry.Register<UserFiles::DumpFile>();
  registry.Register<UserFiles::BinaryDumpFile>();
  registry.Register<UserFiles::DumpModel>();
  registry.Register<UserFiles::UserModelFile>();
  registry.Register<UserModel::UserInfo::UserInfo>();
}

}  // namespace Zarn::Storage
