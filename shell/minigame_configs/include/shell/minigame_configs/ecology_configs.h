#pragma once

// The litter of the ecology minigames: kinds of trash with their sprites, the bins, and the
// level that lists them.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/graphics/sprite.h"
#include "engine/reflect/type_builder.h"
#include "shell/minigame_configs/level_config.h"

namespace TuffinWickley::Configs::Tasks {

// The kinds of litter, each with its bin, and the morph creatures hidden among them.
enum class TrashType : std::int32_t {
  Danger = 0,
  Glass = 1,
  Metal = 2,
  Organic = 3,
  Paper = 4,
  Plastic = 5,
  Morph = 6,
};

// One piece of litter; for a morph, `index` is the morph's kind.
struct TrashConfig {
  static constexpr std::string_view kTypeName = "TuffinWickley.Configs.Tasks.TrashConfig";
  static void Describe(engine::TypeBuilder<TrashConfig>& b);

  TrashType trashType = TrashType::Danger;
  std::int32_t index = 0;
  engine::Ref<engine::Sprite> sprite;
};

}  // namespace TuffinWickley::Configs::Tasks

namespace TuffinWickley::Configs::Info::Ecology {

class EcologyInfoConfig : public engine::Object {
 public:
  static constexpr std::string_view kTypeName =
      "TuffinWickley.Configs.Info.Ecology.EcologyInfoConfig";
  static void Describe(engine::TypeBuilder<EcologyInfoConfig>& b);
  std::string_view typeName() const override { return kTypeName; }

  const std::vector<Tasks::TrashConfig>& TrashConfigList() const { return _trashConfigList; }
  // One per bin, by kind.
  const std::vector<engine::Ref<engine::Sprite>>& TrashCanSprites() const {
    return _trashCanSprites;
  }

 private:
  std::vector<Tasks::TrashConfig> _trashConfigList;
  std::vector<engine::Ref<engine::Sprite>> _trashCanSprites;
};

}  // namespace TuffinWickley::Configs::Info::Ecology

namespace TuffinWickley::Configs::Tasks {

// A level of the litter and clean-up minigames. Without an info configuration it has no litter
// and no bins.
class EcologyLevelConfig : public Levels::LevelConfig {
 public:
  static constexpr std::string_view kTypeName = "TuffinWickley.Configs.Tasks.EcologyLevelConfig";
  static void Describe(engine::TypeBuilder<EcologyLevelConfig>& b);
  std::string_view typeName() const override { return kTypeName; }

  Info::Ecology::EcologyInfoConfig* EcologyInfoConfig() const { return _ecologyInfoConfig.get(); }

  // The entries of that kind, in list order.
  std::vector<TrashConfig> GetTrashConfigsWithType(TrashType trashType) const;
  // Every entry but the morphs, in list order.
  std::vector<TrashConfig> GetOnlyTrashConfigs() const;
  // The bin sprite at `index`; null outside the list.
  engine::Sprite* GetTrashCanSprite(std::int32_t index) const;

 private:
  engine::Ref<Info::Ecology::EcologyInfoConfig> _ecologyInfoConfig;
};

}  // namespace TuffinWickley::Configs::Tasks
