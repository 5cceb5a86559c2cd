/*
 * Moves a block through its minigames and lets a random minigame answer for the one it picked.
 * Launching stores the minigame as current and then initializes it, which for a random one makes
 * the pick its getters forward to. The position is searched for again on each question, so next
 * and last follow the latest launch.
 */
#include <algorithm>

#include "framework/services/core/list_extension.h"
#include "shell/minigame_configs/minigame_config.h"
#include "shell/minigame_configs/minigames_block_config.h"

namespace TuffinWickley::Configs::Minigames {

const std::vector<engine::AssetReference>& RandomMinigameConfig::LevelsReferences() const {
  const MinigameConfig* picked = currentMinigameConfig.get();
  return picked != nullptr ? picked->LevelsReferences() : MinigameConfig::LevelsReferences();
}

Minigames::MinigameInfoConfig* RandomMinigameConfig::MinigameInfoConfig() const {
  const MinigameConfig* picked = currentMinigameConfig.get();
  return picked != nullptr ? picked->MinigameInfoConfig() : MinigameConfig::MinigameInfoConfig();
}

void RandomMinigameConfig::Initialize() {
  // Every launch picks again, so answers read before it may change.
  currentMinigameConfig = Zarn::Core::Collections::ListExtension::GetRandom(minigameConfigs);
}

std::string RandomMinigameConfig::ToString() const {
  const MinigameConfig* picked = currentMinigameConfig.get();
  return picked != nullptr ? picked->name() : name();
}

void MinigamesBlockConfig::LaunchMinigame(MinigameConfig* minigameConfig) {
  currentMinigame = engine::Ref<MinigameConfig>(minigameConfig);
  if (minigameConfig != nullptr) minigameConfig->Initialize();
}

MinigameConfig* MinigamesBlockConfig::GetFirstMinigame(MinigameLaunchingParams /*params*/) const {
  return minigames.empty() ? nullptr : minigames.front().get();
}

MinigameConfig* MinigamesBlockConfig::GetNextMinigame(MinigameLaunchingParams /*params*/) const {
  // Before a launch -1 + 1 gives 0, the first minigame; after the last of three, 3 is out of range
  // and gives null.
  const auto next = static_cast<std::size_t>(GetCurrentMinigameIndex() + 1);
  return next < minigames.size() ? minigames[next].get() : nullptr;
}

std::int32_t MinigamesBlockConfig::GetCurrentMinigameIndex() const {
  const MinigameConfig* current = currentMinigame.get();
  if (current == nullptr) return -1;
  // Matches by address, not by name, and the first match counts.
  const auto found =
      std::find_if(minigames.begin(), minigames.end(),
                   [current](const engine::Ref<MinigameConfig>& m) { return m.get() == current; });
  return found != minigames.end() ? static_cast<std::int32_t>(found - minigames.begin()) : -1;
}

bool MinigamesBlockConfig::IsLast() const {
  return MinigamesCount() == GetCurrentMinigameIndex() + 1;
}

}  // namespace TuffinWickley::Configs::Minigames
