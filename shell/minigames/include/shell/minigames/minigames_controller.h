#pragma once

#include <cstdint>
#include <string_view>

#include "engine/assets/asset_reference.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/reflect/type_builder.h"
#include "shell/analytics/analytics_controller.h"
#include "shell/collections/collections_controller_base.h"
#include "shell/configs/scenes_config.h"
#include "shell/loading/loading_screen_type.h"
#include "shell/minigames/minigames_controller_base.h"
#include "shell/saves/saves_controller_base.h"
#include "shell/scenes/loading_controller_base.h"

namespace TuffinWickley::Controllers {

// The game's minigames controller.
//
// A launch is a routine of the controller's object: IsFinished goes false, the held block is
// released, the new one is held and loaded by address (tested once a frame until the load is
// done), "MinigamesBlockStarted" is reported with its asset's name, and its first minigame (or
// the given one) is launched behind `_minigamesLoadingScreen`. Launching one minigame makes it
// the block's current minigame, asks the loading controller for its scene and reports
// "MinigameStarted". Every later minigame of the block loads behind the block's own screen.
//
// A launch asked for while a block is still loading takes the place of that launch: the block
// that was loading is released unread. A block that fails to load, or one without minigames, is
// logged and nothing is launched.
//
// Custom data: texts longer than `_customDataLengthLimit` bytes are refused, never parsed.
class MinigamesController final : public MinigamesControllerBase {
  ENGINE_COMPONENT(MinigamesController, "TuffinWickley.Controllers.MinigamesController");

 public:
  static void Describe(engine::TypeBuilder<MinigamesController>& b);

  MinigamesController() = default;
  // A copy has the authored fields, none of the run's state.
  MinigamesController(const MinigamesController& other)
      : MinigamesControllerBase(other),
        _minigamesLoadingScreen(other._minigamesLoadingScreen),
        _customDataLengthLimit(other._customDataLengthLimit) {}

  void InjectControllers(LoadingControllerBase& loadingController,
                         SavesControllerBase& savesController,
                         Collections::CollectionsControllerBase& collectionsController,
                         AnalyticsController& analyticsController);
  void InjectConfigs(Configs::Common::ScenesConfig& scenesConfig);

  // Nothing to prepare.
  void Initialize() override {}
  MinigameConfig* GetLaunchedMinigame() const override;
  void LaunchMinigame(const engine::AssetReference& configReference) override;
  void LaunchMinigame(const engine::AssetReference& configReference,
                      MinigameConfig* minigameConfig) override;
  // Without a held block (none launched, or taken by GetLastMinigamesBlockAssetReferenceAndClear)
  // it logs and loads the main menu.
  void RestartLastMinigamesBlock() override;
  // Reports the finish and counts the completion; then finishes the block at its last minigame
  // (granting the next collectible when it rewards) or launches its next one. Without a launched
  // minigame it logs and does nothing.
  void FinishMinigame() override;

  MinigameCustomData* GetCustomData(std::string_view id) override;
  void SaveCustomData(const MinigameCustomData& data) override;
  bool ReadCustomDataJson(std::string_view id, void* object, const engine::TypeInfo& type) override;
  void WriteCustomDataJson(std::string_view id, const void* object,
                           const engine::TypeInfo& type) override;

  // What a launch passes to the block's choice of minigame.
  static Configs::Minigames::MinigameLaunchingParams GetLaunchingParams() { return {}; }
  // Whether a launch is waiting for its block to load.
  bool IsLaunching() const { return _launchRoutine.isRunning(); }
  std::int64_t CustomDataLengthLimit() const { return _customDataLengthLimit; }

 private:
  engine::Routine LaunchRoutine(engine::AssetReference configReference,
                                engine::Ref<MinigameConfig> minigameConfig);
  // Launches that minigame of the launched block, behind the block's own screen when
  // `useCustomLoadingScreen`, else behind `_minigamesLoadingScreen`.
  void LaunchMinigame(MinigameConfig& minigameConfig, bool useCustomLoadingScreen);
  void LoadMainMenu();
  Configs::Saves::Progress::ProgressData* Progress() const;

  UI::Loading::LoadingScreenType _minigamesLoadingScreen = UI::Loading::LoadingScreenType::Default;
  std::int64_t _customDataLengthLimit = 65536;
  engine::Ref<LoadingControllerBase> _loadingController;
  engine::Ref<SavesControllerBase> _savesController;
  engine::Ref<Collections::CollectionsControllerBase> _collectionsController;
  engine::Ref<AnalyticsController> _analyticsController;
  engine::Ref<Configs::Common::ScenesConfig> _scenesConfig;

  engine::RoutineHandle _launchRoutine;
};

}  // namespace TuffinWickley::Controllers
