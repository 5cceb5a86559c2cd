// Feeds arbitrary support dumps to the earlier layout's UserFilesConfig::SetDataByEncryptedJson,
// the road cloud saves restore by. The first byte picks the road: the bytes as the dump text
// itself, or as the dump's JSON, enciphered with the standard key first. A dump may fail only with
// the cipher's or the JSON utility's errors, and whatever it restores is a plain file key holding
// a text that deciphers with this device's key.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "framework/services/storage/legacy/user_saves.h"
#include "framework/testing/fuzz/memory_store_engine.h"
#include "framework/testing/fuzz/stored_texts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Zarn::fuzz::MemoryStoreEngine stores(Zarn::fuzz::StoreLayout::Legacy);
  const std::optional<std::string> dump = Zarn::fuzz::DumpTextFromInput(data, size);
  if (!dump) return 0;

  auto& entries = stores.EmptiedStore();
  Zarn::Users::UserSaves::UserFilesConfig config;
  Zarn::fuzz::IgnoreCipherAndJsonErrors([&] { config.SetDataByEncryptedJson(*dump); });
  for (const auto& [key, value] : entries) Zarn::fuzz::RequireReadableRecord(key, value);
  return 0;
}
