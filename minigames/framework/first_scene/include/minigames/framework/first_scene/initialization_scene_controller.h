#pragma once

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/type_builder.h"
#include "framework/async/promise.h"
#include "minigames/framework/first_scene/offer_audio_config.h"
#include "minigames/framework/first_scene/offer_scene_controller.h"
#include "minigames/framework/tuffin/tuffin_controller.h"
#include "shell/assets/assets_controller.h"
#include "shell/assets/localized_asset_reference.h"
#include "shell/content_configs/common_configs.h"
#include "shell/events/state_trigger.h"
#include "shell/saves/saves_controller_base.h"
#include "shell/scenes/scene_controller_base.h"

namespace TuffinWickley::Initialization {

// The first scene of the run. It loads its voice set in the current language ("en" standing in
// for a language without one), then plays the intro on the very first launch, or else shows the
// greeting, whose title character speaks a welcome when the greeting's state trigger starts.
// It starts itself when it wakes; the greeting leaves through its own scene buttons.
class InitializationSceneController : public Controllers::SceneControllerBase {
  ENGINE_COMPONENT(InitializationSceneController,
                   "TuffinWickley.Initialization.InitializationSceneController");

 public:
  using Promise = Zarn::Core::Asyncs::Promise<>;

  static void Describe(engine::TypeBuilder<InitializationSceneController>& b);

  InitializationSceneController() = default;
  InitializationSceneController(const InitializationSceneController& other);

  void Inject(Controllers::SavesControllerBase& savesController,
              Controllers::Assets::AssetsController& assetsController);

  void Awake();
  void OnDestroy();
  void Initialize() override;
  Promise LoadAssetsAsync() override;
  void ReleaseAssets() override;

  void ShowTermsOfUse();
  void ShowPrivacyPolicy();

  bool Offer() const { return _offer; }
  OfferAudioConfig* AudioConfig() const { return _audioConfig.get(); }

 private:
  Promise WaitLoad();
  Promise RunOffer();
  void HandleTriggering();

  engine::Ref<Minigames::Components::TuffinController> _tuffinController;
  engine::Ref<Events::StateTrigger> _stateTrigger;
  Configs::Common::LocalizedAssetReference _audioConfigAssetReference;
  engine::Ref<Configs::Common::InternetConfig> _internetConfig;
  engine::Ref<engine::SceneObject> _regularScene;
  engine::Ref<OfferSceneController> _offerScene;

  engine::Ref<Controllers::SavesControllerBase> _savesController;
  engine::Ref<Controllers::Assets::AssetsController> _assetsController;
  engine::Ref<OfferAudioConfig> _audioConfig;
  bool _offer = false;
  bool _released = false;
};

}  // namespace TuffinWickley::Initialization
