#pragma once

// The progress record: minigame completions, per-minigame custom data and the collectibles
// received.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/reflect/type_builder.h"
#include "framework/services/storage/zarn_user_model.h"
#include "shell/records/continent_type.h"

namespace TuffinWickley::Configs::Saves::Progress {

// One minigame finished at least once. A stored entry without a count reads as one completion:
// the entry is made by the first.
struct MinigameData {
  static constexpr std::string_view kTypeName = "TuffinWickley.Configs.Saves.Progress.MinigameData";
  static void Describe(engine::TypeBuilder<MinigameData>& b);

  MinigameData() = default;
  explicit MinigameData(std::string minigameId) : id(std::move(minigameId)) {}

  std::string id;
  std::int32_t completionCount = 1;
};

// A minigame's own data: a JSON text the minigame reads and writes.
struct MinigameCustomData {
  static constexpr std::string_view kTypeName =
      "TuffinWickley.Configs.Saves.Progress.MinigameCustomData";
  static void Describe(engine::TypeBuilder<MinigameCustomData>& b);

  MinigameCustomData() = default;
  MinigameCustomData(std::string minigameId, std::string json)
      : id(std::move(minigameId)), parameters(std::move(json)) {}

  // Takes both fields of `other`.
  void Copy(const MinigameCustomData& other) {
    id = other.id;
    parameters = other.parameters;
  }

  std::string id;
  std::string parameters;
};

// One collectible received.
struct CollectibleData {
  static constexpr std::string_view kTypeName =
      "TuffinWickley.Configs.Saves.Progress.CollectibleData";
  static void Describe(engine::TypeBuilder<CollectibleData>& b);

  CollectibleData() = default;
  CollectibleData(std::string collectibleId, Controllers::Collections::ContinentType continent)
      : id(std::move(collectibleId)), continentType(continent) {}

  std::string id;
  Controllers::Collections::ContinentType continentType =
      Controllers::Collections::ContinentType::None;
  bool isAttached = false;  // placed on the world map
};

// Stored as the file "ProgressData", one key per field in this order; lists as arrays of
// objects.
struct ProgressData {
  static constexpr std::string_view kTypeName = "TuffinWickley.Configs.Saves.Progress.ProgressData";
  static void Describe(engine::TypeBuilder<ProgressData>& b);

  std::vector<MinigameData> minigamesData;
  std::vector<MinigameCustomData> customMinigamesData;
  std::vector<CollectibleData> collectiblesData;
  bool emptyCollectibleReceived = true;
  std::int32_t collectiblesReceivedToday = 0;
  std::int32_t collectiblesReceivedTotal = 0;
};

// The progress record's holder, a configuration asset.
class ProgressDataConfig : public Zarn::Storage::UserModel::ZarnUserModel<ProgressData> {
 public:
  static constexpr std::string_view kTypeName =
      "TuffinWickley.Configs.Saves.Progress.ProgressDataConfig";
  static void Describe(engine::TypeBuilder<ProgressDataConfig>& b);
  std::string_view typeName() const override { return kTypeName; }
};

}  // namespace TuffinWickley::Configs::Saves::Progress
