// Feeds arbitrary stored text to the holder of each user record, through the records' real
// descriptions. The first byte picks the record (main data, settings, progress); the rest is a
// stored text whose own first byte says whether it is the stored bytes themselves or JSON to be
// enciphered with the device key first, so the JSON reading is reached too. Whatever the input:
// Load never throws, a text it cannot read is kept byte for byte beside the record and nothing
// of it is applied, and a record that loaded saves and loads back unchanged.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/serialize/json_utility.h"
#include "engine/testing/fuzz/checks.h"
#include "framework/services/storage/file_storage.h"
#include "framework/testing/fuzz/memory_store_engine.h"
#include "framework/testing/fuzz/stored_texts.h"
#include "shell/records/main_data.h"
#include "shell/records/progress_data.h"
#include "shell/records/settings_data.h"

namespace {

using engine::JsonUtility;
using engine::fuzz::Require;

template <class Holder, class Entries>
void LoadStoredText(Entries& entries, const std::string& stored) {
  Holder holder;
  const std::string file = holder.fileName();
  entries[file] = stored;
  const std::string before = JsonUtility::ToJson(holder.userData());
  holder.Load();  // must not throw

  const auto copy = entries.find(file + ".unreadable");
  if (copy != entries.end()) {
    Require(copy->second == stored);
    Require(JsonUtility::ToJson(holder.userData()) == before);
  }

  holder.Save();
  Holder reloaded;
  reloaded.Load();
  Require(JsonUtility::ToJson(reloaded.userData()) == JsonUtility::ToJson(holder.userData()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Zarn::fuzz::MemoryStoreEngine stores(Zarn::fuzz::StoreLayout::Current);
  // A real store refuses anything larger, so no record ever reads it.
  if (size < 2 || size > Zarn::Storage::FileStorage::kDefaultMaxValueBytes) return 0;
  const std::optional<std::string> stored = Zarn::fuzz::StoredTextFromInput(data + 1, size - 1);
  if (!stored) return 0;

  auto& entries = stores.EmptiedStore();
  switch (data[0] % 3) {
    case 0:
      LoadStoredText<TuffinWickley::Configs::Saves::Main::MainDataConfig>(entries, *stored);
      break;
    case 1:
      LoadStoredText<TuffinWickley::Configs::Saves::Settings::SettingsDataConfig>(entries,
                                                                                  *stored);
      break;
    default:
      LoadStoredText<TuffinWickley::Configs::Saves::Progress::ProgressDataConfig>(entries,
                                                                                  *stored);
      break;
  }
  return 0;
}
