#pragma once

// A fresh device for every test: its own data root, in-memory player preferences, a known device
// identifier, the desktop Android bridge, the default store and cipher settings forgotten.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/log/log.h"
#include "engine/log/log_capture.h"
#include "engine/loop/engine.h"
#include "engine/platform/android_bridge.h"
#include "engine/platform/device_info.h"
#include "engine/platform/paths.h"
#include "engine/platform/platform_services.h"
#include "engine/platform/player_preferences.h"
#include "engine/platform/preferences_store.h"
#include "framework/modules/install_modules.h"
#include "framework/services/storage/crypt_helper.h"
#include "framework/services/storage/storage.h"
#include "framework/services/storage/zarn_storage.h"
#include "framework/services/storage/zarn_user_model_exceptions.h"

namespace Zarn::Storage::testing {

// A store in memory whose operations can be made to fail.
class FakeStorage final : public IStorage {
 public:
  std::map<std::string, std::string, std::less<>> entries;
  std::function<bool(std::string_view file)> failWrite = [](std::string_view) { return false; };
  bool failAll = false;

  bool Exists(std::string_view file) override {
    Check();
    return entries.find(file) != entries.end();
  }
  void Delete(std::string_view file) override {
    Check();
    if (auto found = entries.find(file); found != entries.end()) entries.erase(found);
  }
  void Write(std::string_view file, std::string_view value) override {
    Check();
    if (failWrite(file)) throw std::runtime_error("disk full");
    entries[std::string(file)] = std::string(value);
  }
  std::string Read(std::string_view file) override {
    Check();
    auto found = entries.find(file);
    return found == entries.end() ? std::string() : found->second;
  }

 private:
  void Check() const {
    if (failAll) throw std::runtime_error("store unavailable");
  }
};

// Hands out one shared FakeStorage as the default store.
class FakeStorageFactory final : public IStorageFactory {
 public:
  explicit FakeStorageFactory(FakeStorage& storage) : _storage(storage) {}
  std::unique_ptr<IStorage> Create() override { return std::make_unique<Forwarding>(_storage); }

 private:
  struct Forwarding final : IStorage {
    explicit Forwarding(FakeStorage& target) : to(target) {}
    bool Exists(std::string_view file) override { return to.Exists(file); }
    void Delete(std::string_view file) override { to.Delete(file); }
    void Write(std::string_view file, std::string_view value) override { to.Write(file, value); }
    std::string Read(std::string_view file) override { return to.Read(file); }
    FakeStorage& to;
  };
  FakeStorage& _storage;
};

class StorageTest : public ::testing::Test {
 protected:
  static constexpr std::string_view kDeviceId = "a1b2c3d4e5f60718";

  StorageTest() {
    engine::Log::SetStderrEnabled(false);
    static std::atomic<int> serial{0};
    _root = std::filesystem::temp_directory_path() /
            ("zarn-storage-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    std::filesystem::remove_all(_root);
    Start();
    UseDevice(kDeviceId);
  }

  ~StorageTest() override {
    _engine.reset();
    std::error_code ignored;
    std::filesystem::remove_all(_root, ignored);
    engine::Log::SetStderrEnabled(true);
  }

  // A later start of the program over the same data root: a new engine, with nothing in memory
  // from the last one, on the device with `deviceId` (none: the identifier kept in the data root).
  void Restart(std::optional<std::string_view> deviceId = kDeviceId) {
    Start();
    if (deviceId) UseDevice(*deviceId);
  }

  // A run on the device with this identifier: the key bytes are built again.
  static void UseDevice(std::string_view id) {
    engine::DeviceInfo::SetConfiguredId(std::string(id));
    CryptHelper::ResetForTests();
  }

  engine::DesktopAndroidBridge& bridge() {
    return static_cast<engine::DesktopAndroidBridge&>(engine::AndroidBridge::Current());
  }

  std::filesystem::path filesFolder() const { return engine::Paths::androidFiles(); }
  const std::filesystem::path& root() const { return _root; }

  engine::MemoryPreferencesStore* preferencesStore = nullptr;
  engine::LogCapture log;

 private:
  // The records are engine objects, and the platform lives in the engine.
  void Start() {
    _engine.reset();
    _engine.emplace();
    engine::PlatformServices::Install(*_engine);
    Zarn::InstallModules(*_engine);
    engine::Paths::SetDataRoot(_root);
    auto store = std::make_unique<engine::MemoryPreferencesStore>();
    preferencesStore = store.get();
    engine::PlayerPreferences::SetCurrent(
        std::make_unique<engine::PlayerPreferences>(std::move(store)));
    engine::AndroidBridge::SetCurrent(std::make_unique<engine::DesktopAndroidBridge>());
  }

  std::optional<engine::Engine> _engine;
  std::filesystem::path _root;
};

}  // namespace Zarn::Storage::testing
