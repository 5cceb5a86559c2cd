/*
 * Answers an ecology level's questions about its litter and bins from the info config it refers
 * to. Both list queries pass a test to one shared filter, which copies the matching entries in
 * list order, while the sprite lookup checks its index itself. Without an info config the lists
 * come back empty and the sprite is null.
 */
#include "shell/minigame_configs/ecology_configs.h"

#include <string>

#include "engine/log/log.h"

namespace TuffinWickley::Configs::Tasks {

namespace {

template <class Keep>
std::vector<TrashConfig> Filtered(const Info::Ecology::EcologyInfoConfig* info, Keep keep) {
  std::vector<TrashConfig> kept;
  if (info == nullptr) return kept;
  for (const TrashConfig& trash : info->TrashConfigList()) {
    if (keep(trash)) kept.push_back(trash);
  }
  return kept;
}

}  // namespace

std::vector<TrashConfig> EcologyLevelConfig::GetTrashConfigsWithType(TrashType trashType) const {
  return Filtered(_ecologyInfoConfig.get(),
                  [trashType](const TrashConfig& trash) { return trash.trashType == trashType; });
}

std::vector<TrashConfig> EcologyLevelConfig::GetOnlyTrashConfigs() const {
  return Filtered(_ecologyInfoConfig.get(),
                  [](const TrashConfig& trash) { return trash.trashType != TrashType::Morph; });
}

engine::Sprite* EcologyLevelConfig::GetTrashCanSprite(std::int32_t index) const {
  const Info::Ecology::EcologyInfoConfig* info = _ecologyInfoConfig.get();
  // With two sprites, 0 and 1 pass, while 2 and -1 are logged and give null.
  if (info == nullptr || index < 0 ||
      static_cast<std::size_t>(index) >= info->TrashCanSprites().size()) {
    engine::Log::Error("EcologyLevelConfig " + name() + ": no bin sprite " + std::to_string(index));
    return nullptr;
  }
  return info->TrashCanSprites()[static_cast<std::size_t>(index)].get();
}

}  // namespace TuffinWickley::Configs::Tasks
