// Feeds arbitrary support dumps to UserFilesConfig::SetDataByEncryptedJson. The first byte picks
// the road: the bytes as the dump text itself, or as the dump's JSON, enciphered with the
// standard key first. A dump may fail only with the cipher's or the JSON utility's errors, and
// whatever it restores is a plain file key holding a text that deciphers with this device's key
// to JSON (or the empty text).
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/testing/fuzz/checks.h"
#include "framework/services/storage/user_files_config.h"
#include "framework/testing/fuzz/memory_store_engine.h"
#include "framework/testing/fuzz/stored_texts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace Zarn::Storage;
  using engine::fuzz::Require;
  static Zarn::fuzz::MemoryStoreEngine stores(Zarn::fuzz::StoreLayout::Current);
  const std::optional<std::string> dump = Zarn::fuzz::DumpTextFromInput(data, size);
  if (!dump) return 0;

  auto& entries = stores.EmptiedStore();
  UserFiles::UserFilesConfig config;
  Zarn::fuzz::IgnoreCipherAndJsonErrors([&] { config.SetDataByEncryptedJson(*dump); });

  for (const auto& [key, value] : entries) {
    const std::string plain = Zarn::fuzz::RequireReadableRecord(key, value);
    // Garbage that passed the padding check by chance is never restored.
    Require(plain.empty() || nlohmann::json::accept(plain.begin(), plain.end()));
  }
  // Whatever was restored goes into a dump again and reads back the same.
  if (!entries.empty()) {
    std::vector<UserFiles::UserModelFile> files;
    for (const auto& entry : entries)
      files.emplace_back(entry.first, UserModel::ZarnUserModelType::Default);
    config.SetAllFiles(files);
    const UserFiles::DumpModel again =
        UserFiles::DumpModel::FromEncryptedString(config.GetDataAsEncryptedJson());
    Require(again.files.size() == entries.size());
    for (const UserFiles::DumpFile& file : again.files) Require(entries.at(file.key) == file.value);
  }
  return 0;
}
