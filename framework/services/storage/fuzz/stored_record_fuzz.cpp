// Feeds arbitrary stored text to a user model's Load. The first byte picks the road: the bytes
// as the stored text itself, or as the JSON that is enciphered with the device key first (so
// the JSON reading is reached too). Whatever the input: Load never throws, an unreadable text is
// kept byte for byte beside the record, and a record that loaded saves and loads back unchanged.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/type_builder.h"
#include "engine/serialize/json_utility.h"
#include "engine/testing/fuzz/checks.h"
#include "framework/services/storage/zarn_user_model.h"
#include "framework/testing/fuzz/memory_store_engine.h"
#include "framework/testing/fuzz/stored_texts.h"

namespace {

using namespace Zarn::Storage;
using engine::fuzz::Require;

enum class Kind : std::int32_t { First = 1, Second = 2 };

struct Sticker {
  std::string id;
  bool attached = false;
  static void Describe(engine::TypeBuilder<Sticker>& b) {
    b.field("id", &Sticker::id).field("attached", &Sticker::attached);
  }
};

struct Progress {
  bool offerShown = false;
  int level = 3;
  std::int64_t ticks = 0;
  float volume = 0.5f;
  std::string name = "authored";
  Kind kind = Kind::First;
  std::vector<int> counts{1, 2};
  std::vector<Sticker> stickers;
  static void Describe(engine::TypeBuilder<Progress>& b) {
    b.field("offerShown", &Progress::offerShown)
        .field("level", &Progress::level)
        .field("ticks", &Progress::ticks)
        .field("volume", &Progress::volume)
        .field("name", &Progress::name)
        .field("kind", &Progress::kind)
        .field("counts", &Progress::counts)
        .field("stickers", &Progress::stickers);
  }
};

using ProgressModel = UserModel::ZarnUserModel<Progress>;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Zarn::fuzz::MemoryStoreEngine stores(Zarn::fuzz::StoreLayout::Current);
  const std::optional<std::string> stored = Zarn::fuzz::StoredTextFromInput(data, size);
  if (!stored) return 0;

  auto& entries = stores.EmptiedStore();
  entries["Progress"] = *stored;

  ProgressModel model;
  Progress before = model.userData();
  const std::string beforeJson = engine::JsonUtility::ToJson(before);
  model.Load();  // must not throw

  const auto copy = entries.find("Progress.unreadable");
  if (copy != entries.end()) {
    Require(copy->second == *stored);
    Require(engine::JsonUtility::ToJson(model.userData()) == beforeJson);
  }

  model.Save();
  ProgressModel reloaded;
  reloaded.Load();
  Require(engine::JsonUtility::ToJson(reloaded.userData()) ==
          engine::JsonUtility::ToJson(model.userData()));
  return 0;
}
