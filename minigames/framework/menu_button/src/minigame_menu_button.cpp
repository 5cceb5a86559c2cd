/*
 * Takes the player from a minigame scene back to a menu. Both public operations raise
 * OnExitMainMenu first, then look up the launched block's info and pass the chosen scene reference
 * to Load. They differ only in what decides: LoadMenuOrNext follows the block's return flag,
 * LoadMenu the presence of a menu scene. The controllers and configs are injected, and where one
 * is missing the lookup gives null.
 */
#include "minigames/framework/menu_button/minigame_menu_button.h"

#include "engine/reflect/type_registry.h"
#include "minigames/framework/menu_button/menu_button_types.h"

namespace TuffinWickley::Minigames::Components {

void MinigameMenuButton::Describe(engine::TypeBuilder<MinigameMenuButton>& b) {
  // The two messages let content call the operations by name, so these strings are part of the
  // content's contract.
  b.name(std::string(kEngineTypeName))
      .inject("InjectControllers", &MinigameMenuButton::InjectControllers)
      .inject("InjectConfigs", &MinigameMenuButton::InjectConfigs)
      .message("LoadMenuOrNext", &MinigameMenuButton::LoadMenuOrNext)
      .message("LoadMenu", &MinigameMenuButton::LoadMenu);
}

void MinigameMenuButton::InjectControllers(
    Controllers::LoadingControllerBase& loadingController,
    Controllers::MinigamesControllerBase& minigamesController) {
  _loadingController = engine::Ref<Controllers::LoadingControllerBase>(&loadingController);
  _minigamesController = engine::Ref<Controllers::MinigamesControllerBase>(&minigamesController);
}

void MinigameMenuButton::InjectConfigs(Configs::Common::ScenesConfig& scenesConfig) {
  _scenesConfig = engine::Ref<Configs::Common::ScenesConfig>(&scenesConfig);
}

// Null when there is no minigames controller, no launched block or no info on the block; callers
// treat all three alike and turn to the main menu.
const Configs::Minigames::MinigamesBlockInfoConfig* MinigameMenuButton::BlockInfo() const {
  const Controllers::MinigamesControllerBase* minigames = _minigamesController.get();
  const Configs::Minigames::MinigamesBlockConfig* block =
      minigames != nullptr ? minigames->GetLaunchedMinigamesBlock() : nullptr;
  return block != nullptr ? block->InfoConfig() : nullptr;
}

// Points into the scenes config, which keeps ownership, so the result is for immediate use and not
// for storing.
const engine::AssetReference* MinigameMenuButton::MainMenu() const {
  const Configs::Common::ScenesConfig* scenes = _scenesConfig.get();
  return scenes != nullptr ? &scenes->MenuSceneReference() : nullptr;
}

void MinigameMenuButton::LoadMenuOrNext() {
  OnExitMainMenu.Invoke();
  const Configs::Minigames::MinigamesBlockInfoConfig* info = BlockInfo();
  // The flag alone decides here: a block with its own menu scene still goes to the main menu when
  // ReturnToMainMenu is true.
  if (info != nullptr && !info->ReturnToMainMenu()) {
    Load(info->MenuSceneReference());
  } else if (const engine::AssetReference* menu = MainMenu()) {
    Load(*menu);
  }
}

void MinigameMenuButton::LoadMenu() {
  OnExitMainMenu.Invoke();
  const Configs::Minigames::MinigamesBlockInfoConfig* info = BlockInfo();
  // The return flag is not asked. A block that sets it and also has a menu scene goes to that
  // scene here, but to the main menu through LoadMenuOrNext.
  if (info != nullptr && info->MenuSceneReference().RuntimeKeyIsValid()) {
    Load(info->MenuSceneReference());
  } else if (const engine::AssetReference* menu = MainMenu()) {
    Load(*menu);
  }
}

// Without a loading controller nothing is loaded, though the exit event has already been raised by
// then.
void MinigameMenuButton::Load(const engine::AssetReference& scene) {
  if (Controllers::LoadingControllerBase* loading = _loadingController.get())
    loading->LoadScene(scene);
}

}  // namespace TuffinWickley::Minigames::Components

namespace TuffinWickley::Minigames {

void RegisterFrameworkMenuButtonTypes(engine::TypeRegistry& registry) {
  registry.Register<Components::MinigameMenuButton>();
}

}  // namespace TuffinWickley::Minigames
