#include "framework/modules/install_modules.h"

#include "engine/loop/engine.h"
#include "framework/async/async_module.h"
#include "framework/services/analytics/analytics_module.h"
#include "framework/services/network/auth_module.h"
#include "framework/services/storage/legacy/legacy_storage_module.h"
#include "framework/services/storage/storage_module.h"

namespace Zarn {

void InstallModules(engine::Engine& engine) {
  Core::Asyncs::AsyncModule::Install(engine);
  Storage::StorageModule::Install(engine);
  Analytics::AnalyticsModule::Install(engine);
  Users::Storage::Old::LegacyStorageModule::Install(engine);
  Auth::AuthModule::Install(engine);
}

}  // namespace Zarn
