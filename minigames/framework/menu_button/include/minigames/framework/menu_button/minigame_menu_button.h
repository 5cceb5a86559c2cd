#pragma once

#include <string>

#include "engine/assets/asset_reference.h"
#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/event/event.h"
#include "engine/core/ref.h"
#include "engine/reflect/type_builder.h"
#include "shell/configs/scenes_config.h"
#include "shell/minigames/minigames_controller_base.h"
#include "shell/scenes/loading_controller_base.h"

namespace TuffinWickley::Minigames::Components {

// The back button of a minigame scene, which the reward and info windows use too: it leaves for
// the launched block's menu scene or for the main menu. Without a launched block both ways lead
// to the main menu.
class MinigameMenuButton final : public engine::Behaviour {
  ENGINE_COMPONENT(MinigameMenuButton, "TuffinWickley.Minigames.Components.MinigameMenuButton");

 public:
  static void Describe(engine::TypeBuilder<MinigameMenuButton>& b);

  MinigameMenuButton() = default;
  MinigameMenuButton(const MinigameMenuButton& other) : engine::Behaviour(other) {}

  void InjectControllers(Controllers::LoadingControllerBase& loadingController,
                         Controllers::MinigamesControllerBase& minigamesController);
  void InjectConfigs(Configs::Common::ScenesConfig& scenesConfig);

  // The main menu when the block returns to it, else the block's own menu scene.
  void LoadMenuOrNext();
  // The block's menu scene when its reference is set, else the main menu.
  void LoadMenu();

  // Raised before the menu scene is asked for; a scenario that must save its work listens.
  engine::Event<> OnExitMainMenu;

 private:
  const Configs::Minigames::MinigamesBlockInfoConfig* BlockInfo() const;
  void Load(const engine::AssetReference& scene);
  const engine::AssetReference* MainMenu() const;

  engine::Ref<Controllers::LoadingControllerBase> _loadingController;
  engine::Ref<Controllers::MinigamesControllerBase> _minigamesController;
  engine::Ref<Configs::Common::ScenesConfig> _scenesConfig;
};

}  // namespace TuffinWickley::Minigames::Components
