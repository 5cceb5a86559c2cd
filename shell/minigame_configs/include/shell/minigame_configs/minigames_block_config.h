#pragma once

// A block of minigames played one after another, and what follows its end. Analytics and the
// progress record know a block by its asset's name.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset_reference.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/reflect/type_builder.h"
#include "shell/loading/loading_screen_type.h"
#include "shell/minigame_configs/minigame_config.h"

namespace TuffinWickley::Configs::Minigames {

// What follows a finished block that gives no reward.
enum class AfterCompletionScenario : std::int32_t { LoadMenu = 0, LaunchNext = 1, Restart = 2 };

// What a launch passes to a block's choice of minigame; it carries nothing.
struct MinigameLaunchingParams {};

// How a block is presented: the loading screen of its minigames after the first, and the menu
// it returns to (the main menu, or its own menu scene).
class MinigamesBlockInfoConfig : public engine::Object {
 public:
  static constexpr std::string_view kTypeName =
      "TuffinWickley.Configs.Minigames.MinigamesBlockInfoConfig";
  static void Describe(engine::TypeBuilder<MinigamesBlockInfoConfig>& b);
  std::string_view typeName() const override { return kTypeName; }

  bool ReturnToMainMenu() const { return returnToMainMenu; }
  const engine::AssetReference& MenuSceneReference() const { return menuSceneReference; }
  // The screen every minigame of the block after the first loads behind.
  UI::Loading::LoadingScreenType LoadingScreenType() const { return loadingScreenType; }

 private:
  bool returnToMainMenu = true;
  engine::AssetReference menuSceneReference;
  UI::Loading::LoadingScreenType loadingScreenType = UI::Loading::LoadingScreenType::Default;
};

class MinigamesBlockConfig : public engine::Object {
 public:
  static constexpr std::string_view kTypeName =
      "TuffinWickley.Configs.Minigames.MinigamesBlockConfig";
  static void Describe(engine::TypeBuilder<MinigamesBlockConfig>& b);
  std::string_view typeName() const override { return kTypeName; }

  // The authored id (analytics and the progress record use the asset's name instead).
  virtual const std::string& GetId() const { return id; }
  // Makes the minigame the current one and initializes it (a random minigame picks here); a
  // null one leaves the block without a current minigame.
  virtual void LaunchMinigame(MinigameConfig* minigameConfig);
  // The first of the list; null for an empty list.
  virtual MinigameConfig* GetFirstMinigame(MinigameLaunchingParams params) const;
  // The one after the current minigame (the first while none is current); null after the last.
  virtual MinigameConfig* GetNextMinigame(MinigameLaunchingParams params) const;
  virtual MinigameConfig* GetCurrentMinigame() const { return currentMinigame.get(); }
  // The current minigame's place in the list; -1 when there is none or the list lacks it.
  virtual std::int32_t GetCurrentMinigameIndex() const;

  // Finishing the block grants the next collectible and shows the reward window.
  bool GiveRewardAfterCompletion() const { return giveRewardAfterCompletion; }
  bool IsLaunched() const { return currentMinigame.get() != nullptr; }
  // The current minigame is the last of the list.
  bool IsLast() const;
  std::int32_t MinigamesCount() const { return static_cast<std::int32_t>(minigames.size()); }
  AfterCompletionScenario AfterCompletion() const { return afterCompletion; }
  // The block that LaunchNext launches, by address.
  const engine::AssetReference& NextMinigame() const { return nextMinigame; }
  MinigamesBlockInfoConfig* InfoConfig() const { return infoConfig.get(); }
  bool LaunchNextMinigameAfterCompletion() const {
    return afterCompletion == AfterCompletionScenario::LaunchNext;
  }
  const std::vector<engine::Ref<MinigameConfig>>& Minigames() const { return minigames; }
  // The block lists a minigame (an authoring check).
  bool CheckMinigamesCount() const { return !minigames.empty(); }

 private:
  bool giveRewardAfterCompletion = true;
  AfterCompletionScenario afterCompletion = AfterCompletionScenario::LoadMenu;
  engine::AssetReference nextMinigame;
  engine::Ref<MinigamesBlockInfoConfig> infoConfig;
  std::vector<engine::Ref<MinigameConfig>> minigames;
  engine::Ref<MinigameConfig> currentMinigame;  // run-time state, not authored
  std::string id;
};

// A list of blocks, as menus and topics group them.
class MinigamesBlocksCollectionConfig : public engine::Object {
 public:
  static constexpr std::string_view kTypeName =
      "TuffinWickley.Configs.Minigames.MinigamesBlocksCollectionConfig";
  static void Describe(engine::TypeBuilder<MinigamesBlocksCollectionConfig>& b);
  std::string_view typeName() const override { return kTypeName; }

  const std::vector<engine::Ref<MinigamesBlockConfig>>& MinigamesBlocks() const {
    return _minigamesBlocks;
  }

 private:
  std::vector<engine::Ref<MinigamesBlockConfig>> _minigamesBlocks;
};

}  // namespace TuffinWickley::Configs::Minigames
