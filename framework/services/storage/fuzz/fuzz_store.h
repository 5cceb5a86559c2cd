#pragma once

// An in-memory default store for the fuzz targets, so every input starts from a known store and
// nothing touches the disk.

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "engine/log/log.h"
#include "engine/platform/device_info.h"
#include "framework/services/storage/shared_memory_storage.h"
#include "framework/services/storage/zarn_storage.h"

namespace Zarn::Storage::fuzzing {

using MemoryStorage = SharedMemoryStorage;

inline void SetUpOnce() {
  static const bool done = [] {
    engine::Log::SetStderrEnabled(false);
    engine::DeviceInfo::SetConfiguredId("f00dfacecafe");
    StorageFactory<MemoryStorage> factory;
    ZarnStorage::OverrideStorage(factory);
    return true;
  }();
  (void)done;
}

[[noreturn]] inline void Fail() { std::abort(); }

}  // namespace Zarn::Storage::fuzzing
