#pragma once

#include <optional>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/assets/asset_reference.h"
#include "engine/core/behaviour.h"
#include "engine/core/event/delegate.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/type_builder.h"
#include "engine/ui/rect_transform.h"
#include "framework/async/promise.h"
#include "framework/async/promise_completion_source.h"
#include "minigames/framework/first_scene/offer_audio_config.h"
#include "shell/audio/audio_controller_base.h"
#include "shell/saves/saves_controller_base.h"
#include "shell/scenes/loading_controller_base.h"

namespace TuffinWickley::Initialization {

// The first launch's intro: a transition opens it, then the title character presents the game
// page by page, the child tapping continue after each; pages slide in from the right. Passing
// the last page marks the intro seen (in memory, saved with the next save of the main record)
// and loads the scene configured here.
class OfferSceneController : public engine::Behaviour {
  ENGINE_COMPONENT(OfferSceneController, "TuffinWickley.Initialization.OfferSceneController");

 public:
  using Promise = Zarn::Core::Asyncs::Promise<>;
  using AsyncDelegate = engine::Delegate<Promise()>;
  static constexpr float kDefaultWidth = 1920.0f;

  static void Describe(engine::TypeBuilder<OfferSceneController>& b);

  OfferSceneController() = default;
  // The settings and the injected controllers; no voice set, no run.
  OfferSceneController(const OfferSceneController& other);

  void Inject(Controllers::AudioControllerBase& audioController,
              Controllers::LoadingControllerBase& loadingController,
              Controllers::SavesControllerBase& savesController);

  // A missing voice set leaves the pages silent.
  void Initialize(OfferAudioConfig* audioConfig);
  Promise Scenario();
  // Bound to the continue button: counts only while the intro waits for it.
  void ContinueButtonClick();

  bool WaitsForContinue() const { return _continueClickSource.has_value(); }
  float Width() const { return _width; }

 private:
  Promise TuffinCircleSequence();
  Promise TuffinCircleFinal();
  Promise TuffinHangingSequence();
  Promise TuffinBikeSequence();
  Promise TuffinBikeFinal();
  Promise TuffinMagicSequence();
  Promise SlidePages(std::size_t from);
  Promise Play(Zarn::Audio::AudioConfig* sound);
  static void SetActive(const engine::Ref<engine::SceneObject>& object, bool active);

  engine::Ref<engine::SceneObject> _transitionSceneObject;
  engine::Ref<engine::SceneObject> _flowerParticlesSceneObject;
  engine::Ref<engine::SceneObject> _splashBackground;
  engine::Ref<engine::SceneObject> _musicSceneObject;
  std::vector<engine::Ref<engine::RectTransform>> _subSceneRectTransforms;
  engine::Ref<engine::Animator> _transitionAnimator;
  engine::Ref<engine::Animator> _tuffinAnimator;
  engine::Ref<engine::Animator> _tuffinHangingAnimator;
  engine::Ref<engine::Animator> _tuffinBikeAnimator;
  engine::Ref<engine::Animator> _tuffinMagicAnimator;
  engine::Ref<engine::Animator> _giftBoxAnimator;
  engine::AssetReference _sceneReference;

  engine::Ref<Controllers::AudioControllerBase> _audioController;
  engine::Ref<Controllers::LoadingControllerBase> _loadingController;
  engine::Ref<Controllers::SavesControllerBase> _savesController;
  engine::Ref<OfferAudioConfig> _audioConfig;
  std::optional<Zarn::Core::Asyncs::PromiseCompletionSource<>> _continueClickSource;
  std::vector<AsyncDelegate> _sequenceDelegates;
  std::vector<AsyncDelegate> _finishDelegates;
  float _width = kDefaultWidth;
};

}  // namespace TuffinWickley::Initialization
