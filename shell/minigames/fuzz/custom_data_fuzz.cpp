// Feeds arbitrary stored text to the minigames controller's custom data, under each of the four
// keys the minigames use, read as that key's record. The first byte picks the key; the rest is
// the entry's text. Whatever the text: reading never throws, a text over the length limit is
// refused, an unknown key reads as none, and a record that reads is written back as exactly its
// compact JSON, kept in the progress record through a save and a load, and reads back the same.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "custom_records.h"
#include "engine/core/scene_object.h"
#include "engine/serialize/json_utility.h"
#include "engine/testing/fuzz/checks.h"
#include "framework/testing/fuzz/memory_store_engine.h"
#include "shell/analytics/analytics_controller.h"
#include "shell/collections/collections_controller.h"
#include "shell/minigames/minigames_controller.h"
#include "shell/records/main_data.h"
#include "shell/records/progress_data.h"
#include "shell/records/settings_data.h"
#include "shell/saves/saves_controller_base.h"
#include "shell/scenes/loading_controller.h"

namespace {

namespace Records = TuffinWickley::Configs::Saves;
namespace Controllers = TuffinWickley::Controllers;
namespace Fuzz = TuffinWickley::Controllers::custom_data_fuzz;
using engine::fuzz::Require;

// Keeps the progress record in its real holder, so a save goes through the store.
class HolderSaves final : public Controllers::SavesControllerBase {
  ENGINE_COMPONENT(HolderSaves, "Fuzz.HolderSaves");

 public:
  void Initialize() override {}
  Records::Main::MainData& GetMainData() override { return main; }
  void SaveMainData() override {}
  Records::Settings::SettingsData& GetSettingsData() override { return settings; }
  void SaveSettingsData() override {}
  Records::Progress::ProgressData& GetProgressData() override { return holder.userData(); }
  void SaveProgressData() override { holder.Save(); }
  void LoadAll() override {}
  void SaveAll() override {}
  void ClearAll() override {}

  Records::Main::MainData main;
  Records::Settings::SettingsData settings;
  Records::Progress::ProgressDataConfig holder;
};

struct Fixture {
  Fixture()
      : object(engine::SceneObject::Create("CustomDataFuzz")),
        saves(object.AddComponent<HolderSaves>()),
        controller(object.AddComponent<Controllers::MinigamesController>()) {
    object.SetActive(false);
    controller.InjectControllers(
        object.AddComponent<Controllers::LoadingController>(), saves,
        object.AddComponent<Controllers::Collections::CollectionsController>(),
        object.AddComponent<Controllers::AnalyticsController>());
  }
  engine::SceneObject& object;
  HolderSaves& saves;
  Controllers::MinigamesController& controller;
};

template <class Record>
void ReadAs(Fixture& fixture, std::string_view key, const std::string& text) {
  Controllers::MinigamesController& controller = fixture.controller;
  auto& entries = fixture.saves.GetProgressData().customMinigamesData;
  entries.clear();
  controller.SaveCustomData(Records::Progress::MinigameCustomData(std::string(key), text));
  Require(entries.size() == 1 && entries[0].parameters == text);

  const std::optional<Record> read = controller.GetCustomDataJson<Record>(key);
  Require(!controller.GetCustomDataJson<Record>("NoSuchKey").has_value());
  if (static_cast<std::int64_t>(text.size()) > controller.CustomDataLengthLimit()) {
    Require(!read.has_value());
    return;
  }
  if (!read) return;

  const std::string compact = engine::JsonUtility::ToJson(*read);
  controller.SetCustomDataJson(key, *read);
  Require(entries.size() == 1 && entries[0].parameters == compact);
  Records::Progress::ProgressDataConfig reloaded;
  reloaded.Load();
  const auto& stored = reloaded.userData().customMinigamesData;
  Require(stored.size() == 1 && stored[0].id == key && stored[0].parameters == compact);

  const std::optional<Record> again = controller.GetCustomDataJson<Record>(key);
  Require(again.has_value() && engine::JsonUtility::ToJson(*again) == compact);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Zarn::fuzz::MemoryStoreEngine stores(Zarn::fuzz::StoreLayout::Current);
  static Fixture fixture;
  // Twice the limit is enough to see texts past it refused.
  if (size < 1 || size > 2 * 65536 + 1) return 0;
  stores.EmptiedStore();
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 4) {
    case 0:
      ReadAs<Fuzz::CosmosFlyData>(fixture, "CosmosFlyData", text);
      break;
    case 1:
      ReadAs<Fuzz::BoardSize>(fixture, "PuzzleSettings", text);
      break;
    case 2:
      ReadAs<Fuzz::BoardSize>(fixture, "PuzzleTurnSettings", text);
      break;
    default:
      ReadAs<Fuzz::MathColoringSettings>(fixture, "MathColoring", text);
      break;
  }
  return 0;
}
