#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/assets/asset_reference.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/scene_manager.h"
#include "framework/async/promise.h"
#include "framework/services/core/scene_field.h"
#include "shell/audio/audio_controller_base.h"
#include "shell/configs/scenes_config.h"
#include "shell/loading/loading_screen.h"
#include "shell/scenes/loading_controller_base.h"
#include "shell/scenes/scene_controller_base.h"
#include "shell/windows/window.h"

namespace TuffinWickley::Controllers {

// The game's loading controller. A load is one routine of the controller's object:
//   1. the voice line stops; LoadingCompleted goes false and OnSceneLoadingStarted is raised;
//   2. the screen of the requested type starts to show;
//   3. the windows and the scene controller of the scene that is left release their assets;
//   4. once the screen is shown, the empty scene loads (single mode), then the target scene by
//      its address, the screen following the load's progress; LoadingCompleted goes true;
//   5. every window present, the project context's too, loads its assets, one after the other,
//      then the scene controller (the first found) loads its assets and is initialized;
//   6. after `_interval` seconds of real time, and once LoadingScreenCanBeHided holds and the
//      screen is not animating, the screen starts to hide, and the routine ends a frame later.
// Each wait is tested at once and then once per frame in the routine phase.
//
// What may fail is logged and the load goes on: a window or scene controller whose assets fail
// to load (the next one loads, the screen still hides), a target scene that cannot be loaded
// (the menu scene of the scenes configuration loads instead, once), a screen type without a
// screen (the load goes on uncovered), a pause before the hide outside 0 to 10 s (bounded to
// it when the controller is initialized). A request made while a load runs waits for that load to
// end, the latest request winning, so two loads never share the controller's state.
//
// The first scene of the run (build index 0) is never covered: when it has loaded, only the
// windows present load their assets, and its scene controller starts itself. A development start
// in another scene that holds a scene controller prepares it behind the default screen.
class LoadingController final : public LoadingControllerBase {
  ENGINE_COMPONENT(LoadingController, "TuffinWickley.Controllers.LoadingController");

 public:
  static void Describe(engine::TypeBuilder<LoadingController>& b);

  LoadingController() = default;
  // A copy has the settings and none of the run's state.
  LoadingController(const LoadingController& other)
      : LoadingControllerBase(other),
        _interval(other._interval),
        _emptyScene(other._emptyScene),
        _defaultLoadingScreenType(other._defaultLoadingScreenType),
        _audioController(other._audioController) {}

  void InjectConfigs(Configs::Common::ScenesConfig& scenesConfig);

  // Collects the loading screens below the controller, inactive ones included, and listens to
  // the scene manager's loads.
  void Initialize() override;
  void LoadScene(const engine::AssetReference& sceneReference) override;
  void LoadScene(const engine::AssetReference& sceneReference,
                 LoadingScreenType screenType) override;

  // The first screen of that type; null when there is none.
  UI::Loading::LoadingScreen* GetLoadingScreen(LoadingScreenType type) const;
  bool IsLoading() const { return _isLoading; }

 private:
  class FlagLowering;
  struct Request {
    engine::AssetReference scene;
    LoadingScreenType screenType;
  };

  void OnDestroy();
  void OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode);

  // Runs `first`, then each request made meanwhile.
  engine::Routine LoadRequests(Request first);
  engine::Routine LoadSceneRoutine(Request request);
  void ReleaseCurrentAssets();
  void FindCurrentWindows();
  void FindCurrentSceneController();

  Zarn::Core::Asyncs::Promise<> LoadWindowAssets();
  Zarn::Core::Asyncs::Promise<> LoadSceneAssets();
  Zarn::Core::Asyncs::Promise<> LoadAssetsInitialization();
  Zarn::Core::Asyncs::Promise<> LoadAssetsEditor();

  float _interval = 0.5f;
  Zarn::Core::SceneField _emptyScene;
  LoadingScreenType _defaultLoadingScreenType = LoadingScreenType::Default;
  engine::Ref<AudioControllerBase> _audioController;
  engine::Ref<Configs::Common::ScenesConfig> _scenesConfig;

  bool _loadingSceneAssets = false;
  bool _loadingWindowAssets = false;
  engine::Ref<SceneControllerBase> _currentSceneController;
  std::vector<engine::Ref<UI::Windows::Window>> _currentWindows;
  std::vector<engine::Ref<UI::Loading::LoadingScreen>> _loadingScreens;

  bool _isLoading = false;
  std::optional<Request> _pendingRequest;
  bool _listening = false;
};

}  // namespace TuffinWickley::Controllers
