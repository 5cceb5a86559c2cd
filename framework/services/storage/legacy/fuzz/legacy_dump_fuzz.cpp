// Feeds arbitrary support dumps to the earlier layout's UserFilesConfig::SetDataByEncryptedJson,
// the road cloud saves restore by. The first byte picks the road: the bytes as the dump text
// itself, or as the dump's JSON, enciphered with the standard key first. A dump may fail only with
// the cipher's or the JSON utility's errors, and whatever it restores is a plain file key holding
// a text that deciphers with this device's key.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/platform/device_info.h"
#include "engine/platform/platform_services.h"
#include "engine/serialize/json_error.h"
#include "framework/modules/install_modules.h"
#include "framework/services/core/des_cbc_cipher.h"
#include "framework/services/storage/file_key.h"
#include "framework/services/storage/legacy/legacy_storage.h"
#include "framework/services/storage/legacy/user_saves.h"
#include "framework/services/storage/shared_memory_storage.h"

namespace {

using MemoryStorage = Zarn::Storage::SharedMemoryStorage;

MemoryStorage::Map& Entries() { return MemoryStorage::Entries(); }

// One quiet engine with the platform and the framework's modules for the whole run: the stores,
// the cipher settings and the device live in it.
void SetUpOnce() {
  static const bool done = [] {
    engine::Log::SetStderrEnabled(false);
    static engine::Engine* const kEngine = new engine::Engine();  // lives for the whole run
    engine::PlatformServices::Install(*kEngine);
    Zarn::InstallModules(*kEngine);
    engine::DeviceInfo::SetConfiguredId("f00dfacecafe");
    Zarn::Users::Storage::Old::StorageFactory<MemoryStorage> factory;
    Zarn::Users::Storage::Old::ZarnStorage::OverrideStorage(factory);
    return true;
  }();
  (void)done;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using Zarn::Users::CryptHelper;
  SetUpOnce();
  if (size == 0) return 0;
  const bool asJson = (data[0] & 1) != 0;
  const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string dump =
      asJson ? CryptHelper::Encrypt(input, CryptHelper::KeyBytes(CryptHelper::stdKey())) : input;

  Entries().clear();
  Zarn::Users::UserSaves::UserFilesConfig config;
  try {
    config.SetDataByEncryptedJson(dump);
  } catch (const Zarn::Core::Security::CryptoError&) {
  } catch (const engine::JsonError&) {
  }
  for (const auto& [key, value] : Entries()) {
    if (!Zarn::Storage::IsPlainFileKey(key)) std::abort();
    try {
      (void)CryptHelper::DecryptChecked(value, CryptHelper::defaultBytesKey());
    } catch (...) {
      std::abort();
    }
  }
  return 0;
}
