#include "framework/services/storage/storage_module.h"

#include "device_key_check.h"
#include "engine/core/engine_context.h"
#include "engine/loop/engine.h"
#include "engine/platform/device_info.h"
#include "storage_state.h"

namespace Zarn::Storage {

void StorageModule::Install(engine::Engine& engine) {
  engine.context().Emplace<detail::StorageState>();
  // Two kept device identifiers that differ: the saves tell which one their key came from.
  engine::DeviceInfo::SetSavesCheck(&detail::DeviceKeyDeciphers);
}

namespace detail {

StorageState& StorageStateOf() { return engine::EngineContext::Required().Get<StorageState>(); }

}  // namespace detail
}  // namespace Zarn::Storage
