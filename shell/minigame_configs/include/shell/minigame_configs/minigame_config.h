#pragma once

// A minigame: its scene, its tutorial and its levels. Its id, under which analytics reports it
// and the progress record counts its completions, is its text form: the asset's name.

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset_reference.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/reflect/type_builder.h"
#include "shell/minigame_configs/tutorial_config.h"

namespace TuffinWickley::Configs::Minigames {

class MinigameInfoConfig : public engine::Object {
 public:
  static constexpr std::string_view kTypeName =
      "TuffinWickley.Configs.Minigames.MinigameInfoConfig";
  static void Describe(engine::TypeBuilder<MinigameInfoConfig>& b);
  std::string_view typeName() const override { return kTypeName; }

  // The minigame's scene, by address.
  const engine::AssetReference& SceneReference() const { return sceneReference; }
  Tutorials::TutorialConfig* TutorialConfig() const { return tutorialConfig.get(); }

 private:
  engine::AssetReference sceneReference;
  engine::Ref<Tutorials::TutorialConfig> tutorialConfig;
};

class MinigameConfig : public engine::Object {
 public:
  static constexpr std::string_view kTypeName = "TuffinWickley.Configs.Minigames.MinigameConfig";
  static void Describe(engine::TypeBuilder<MinigameConfig>& b);
  std::string_view typeName() const override { return kTypeName; }

  // The levels, by address.
  virtual const std::vector<engine::AssetReference>& LevelsReferences() const {
    return levelsReferences;
  }
  virtual Minigames::MinigameInfoConfig* MinigameInfoConfig() const {
    return minigameInfoConfig.get();
  }
  // Levels are played in a random order.
  virtual bool RandomLevel() const { return randomLevel; }
  // Called when a block launches the minigame; nothing to do here.
  virtual void Initialize() {}
  // The minigame's id: the asset's name.
  virtual std::string ToString() const { return name(); }

 private:
  std::vector<engine::AssetReference> levelsReferences;
  engine::Ref<Minigames::MinigameInfoConfig> minigameInfoConfig;
  bool randomLevel = false;
};

// One of several minigames, picked when a block launches it: it plays, and is counted and
// reported as, the minigame it picked.
class RandomMinigameConfig : public MinigameConfig {
 public:
  static constexpr std::string_view kTypeName =
      "TuffinWickley.Configs.Minigames.RandomMinigameConfig";
  static void Describe(engine::TypeBuilder<RandomMinigameConfig>& b);
  std::string_view typeName() const override { return kTypeName; }

  // The picked minigame's; this config's own before a pick (and when the list is empty).
  const std::vector<engine::AssetReference>& LevelsReferences() const override;
  Minigames::MinigameInfoConfig* MinigameInfoConfig() const override;
  // Picks one of the list, uniformly (the engine's global generator); none from an empty list.
  void Initialize() override;
  // The picked minigame's name, or this config's own before a pick.
  std::string ToString() const override;

  // The minigame picked by the last Initialize; null before.
  MinigameConfig* CurrentMinigameConfig() const { return currentMinigameConfig.get(); }

 private:
  std::vector<engine::Ref<MinigameConfig>> minigameConfigs;
  engine::Ref<MinigameConfig> currentMinigameConfig;  // run-time state, not authored
};

}  // namespace TuffinWickley::Configs::Minigames
