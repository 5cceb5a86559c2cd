// Feeds arbitrary stored-record text to JsonUtility::FromJsonOverwrite. Any input must either
// fail with JsonError and leave the record as it was, or apply cleanly; the record must always
// write out again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/log.h"
#include "engine/math/vec3.h"
#include "engine/serialize/json_utility.h"

namespace {

enum class Stage : std::int8_t { First = 1, Last = 9 };

struct Leaf {
  std::string key;
  std::string value;
  static void Describe(engine::TypeBuilder<Leaf>& b) {
    b.field("key", &Leaf::key).field("value", &Leaf::value);
  }
};

struct Stored {
  std::string userId;
  bool flag = false;
  int count = 0;
  std::int64_t ticks = 0;
  float volume = 0.5f;
  double ratio = 0.0;
  Stage stage = Stage::First;
  engine::Vec3 position;
  std::vector<Leaf> files;
  std::vector<std::vector<int>> grid;
  float pair[2] = {0.0f, 0.0f};
  static void Describe(engine::TypeBuilder<Stored>& b) {
    b.field("userId", &Stored::userId)
        .field("flag", &Stored::flag)
        .field("count", &Stored::count)
        .field("ticks", &Stored::ticks)
        .field("volume", &Stored::volume)
        .field("ratio", &Stored::ratio)
        .field("stage", &Stored::stage)
        .field("position", &Stored::position)
        .field("files", &Stored::files)
        .field("grid", &Stored::grid)
        .field("pair", &Stored::pair);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    engine::Log::SetStderrEnabled(false);
    return true;
  }();
  (void)quiet;

  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Stored record;
  const std::string before = engine::JsonUtility::ToJson(record);
  try {
    engine::JsonUtility::FromJsonOverwrite(text, record);
  } catch (const engine::JsonError&) {
    if (engine::JsonUtility::ToJson(record) != before) {
      std::abort();  // a failed overwrite changed the record
    }
    return 0;
  }
  // What was applied must write and read back to the same text.
  const std::string after = engine::JsonUtility::ToJson(record);
  Stored again;
  engine::JsonUtility::FromJsonOverwrite(after, again);
  if (engine::JsonUtility::ToJson(again) != after) {
    std::abort();
  }
  return 0;
}
