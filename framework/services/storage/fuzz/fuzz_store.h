#pragma once

// An in-memory default store for the fuzz targets, so every input starts from a known store and
// nothing touches the disk.

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/log/log.h"
#include "engine/platform/device_info.h"
#include "framework/services/storage/storage.h"
#include "framework/services/storage/zarn_storage.h"

namespace Zarn::Storage::fuzzing {

class MemoryStorage final : public IStorage {
 public:
  static std::map<std::string, std::string, std::less<>>& Entries() {
    static std::map<std::string, std::string, std::less<>> entries;
    return entries;
  }
  bool Exists(std::string_view file) override { return Entries().find(file) != Entries().end(); }
  void Delete(std::string_view file) override {
    if (auto found = Entries().find(file); found != Entries().end()) Entries().erase(found);
  }
  void Write(std::string_view file, std::string_view value) override {
    Entries()[std::string(file)] = std::string(value);
  }
  std::string Read(std::string_view file) override {
    auto found = Entries().find(file);
    return found == Entries().end() ? std::string() : found->second;
  }
};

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
