// Feeds arbitrary remote save texts to CloudSavesConfig::Compare and ApplyRemoteSave, as a cloud
// provider would hand them over. The first byte picks the road: the bytes as the save text itself,
// or as the dump's JSON enciphered with the standard key first. Only the cipher's and the JSON
// utility's errors may escape, and whatever is applied is a plain file key holding a text that
// deciphers with this device's key.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/reflect/type_builder.h"
#include "framework/services/network/cloud_saves.h"
#include "framework/services/network/cloud_saves_comparer.h"
#include "framework/services/storage/legacy/legacy_storage.h"
#include "framework/testing/fuzz/memory_store_engine.h"
#include "framework/testing/fuzz/stored_texts.h"

namespace {

struct ProgressData {
  int completed = 0;
  int CompareTo(const ProgressData& other) const {
    return completed < other.completed ? -1 : (completed > other.completed ? 1 : 0);
  }
  static void Describe(engine::TypeBuilder<ProgressData>& b) {
    b.field("completed", &ProgressData::completed);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace Zarn::Users;
  static Zarn::fuzz::MemoryStoreEngine stores(Zarn::fuzz::StoreLayout::Legacy);
  const std::optional<std::string> remote = Zarn::fuzz::DumpTextFromInput(data, size);
  if (!remote) return 0;

  auto& entries = stores.EmptiedStore();
  entries["ProgressData"] = CryptHelper::Encrypt(R"({"completed":3})");
  UserSaves::UserFilesConfig files;
  files.SetFiles({"ProgressData"}, {}, {}, {});
  CloudSaves::CloudSavesConfig config;
  config.Setup(CloudSaves::CloudSavesProvider::None, &files);
  const CloudSaves::CloudSavesComparer<ProgressData> comparer("ProgressData");
  Zarn::fuzz::IgnoreCipherAndJsonErrors([&] { (void)config.Compare(comparer, *remote); });
  Zarn::fuzz::IgnoreCipherAndJsonErrors([&] { config.ApplyRemoteSave(*remote); });
  for (const auto& [key, value] : entries) Zarn::fuzz::RequireReadableRecord(key, value);
  return 0;
}
