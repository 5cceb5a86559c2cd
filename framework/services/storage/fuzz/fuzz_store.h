#pragma once

// One quiet engine with the platform and the framework's modules for the whole run (the stores,
// the cipher settings and the device live in it), and an in-memory default store, so every input
// starts from a known store and nothing touches the disk.

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/platform/device_info.h"
#include "engine/platform/platform_services.h"
#include "framework/modules/install_modules.h"
#include "framework/services/storage/shared_memory_storage.h"
#include "framework/services/storage/zarn_storage.h"

namespace Zarn::Storage::fuzzing {

using MemoryStorage = SharedMemoryStorage;

inline void SetUpOnce() {
  static const bool done = [] {
    engine::Log::SetStderrEnabled(false);
    static engine::Engine* const kEngine = new engine::Engine();  // lives for the whole run
    engine::PlatformServices::Install(*kEngine);
    Zarn::InstallModules(*kEngine);
    engine::DeviceInfo::SetConfiguredId("f00dfacecafe");
    StorageFactory<MemoryStorage> factory;
    ZarnStorage::OverrideStorage(factory);
    return true;
  }();
  (void)done;
}

[[noreturn]] inline void Fail() { std::abort(); }

}  // namespace Zarn::Storage::fuzzing
