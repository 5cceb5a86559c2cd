/*
 * Sets up a quiet engine whose storage is overridden with the shared memory store, in either the
 * current or the older storage class as the layout says. EmptiedStore then gives the caller that
 * store's map with nothing in it.
 */
#include "framework/testing/fuzz/memory_store_engine.h"

#include "engine/loop/engine.h"
#include "engine/platform/device_info.h"
#include "engine/platform/platform_services.h"
#include "engine/testing/fuzz/quiet_engine.h"
#include "framework/modules/install_modules.h"
#include "framework/services/storage/legacy/legacy_storage.h"
#include "framework/services/storage/zarn_storage.h"

namespace Zarn::fuzz {

MemoryStoreEngine::MemoryStoreEngine(StoreLayout layout)
    : _engine(engine::fuzz::MakeQuietEngine([layout](engine::Engine& made) {
        engine::PlatformServices::Install(made);
        Zarn::InstallModules(made);
        engine::DeviceInfo::SetConfiguredId("f00dfacecafe");
        Storage::StorageFactory<SharedMemoryStorage> factory;
        if (layout == StoreLayout::Current) {
          Storage::ZarnStorage::OverrideStorage(factory);
        } else {
          Users::Storage::Old::ZarnStorage::OverrideStorage(factory);
        }
      })) {}

SharedMemoryStorage::Map& MemoryStoreEngine::EmptiedStore() {
  SharedMemoryStorage::Map& entries = SharedMemoryStorage::Entries();
  // Entries the caller adds through the returned reference land in this same map, and the next
  // call drops them.
  entries.clear();
  return entries;
}

}  // namespace Zarn::fuzz
