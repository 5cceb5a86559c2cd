/*
 * Decides at scene start whether a launch gets the one-time intro or the regular greeting, and
 * owns the voice set that both use. Awake reads offerShown, hides both branches and starts
 * WaitLoad, which loads the assets and then activates one branch, the greeting being the fallback.
 * The controllers have to be injected before Awake, because the saves are read there at once. In
 * the greeting branch a trigger event leads to a spoken line; destruction gives the loaded assets
 * back.
 */
#include "minigames/framework/first_scene/initialization_scene_controller.h"

#include <string>

#include "engine/platform/application.h"
#include "framework/async/promise_extension.h"
#include "shell/debugging/debugging_controller.h"
#include "shell/records/main_data.h"

namespace TuffinWickley::Initialization {

namespace {

using Zarn::Core::Asyncs::PromiseExtension;

constexpr std::string_view kLogSender = "InitializationSceneController";

}  // namespace

// The strings are the keys under which scene content stores these fields, so a renamed key needs
// the same change in the content.
void InitializationSceneController::Describe(
    engine::TypeBuilder<InitializationSceneController>& b) {
  b.name(std::string(kEngineTypeName))
      .base<Controllers::SceneControllerBase>()
      .field("_tuffinController", &InitializationSceneController::_tuffinController)
      .field("_stateTrigger", &InitializationSceneController::_stateTrigger)
      .field("_audioConfigAssetReference",
             &InitializationSceneController::_audioConfigAssetReference)
      .field("_internetConfig", &InitializationSceneController::_internetConfig)
      .field("_regularScene", &InitializationSceneController::_regularScene)
      .field("_offerScene", &InitializationSceneController::_offerScene)
      .inject("Inject", &InitializationSceneController::Inject);
}

// Copies what content and injection supply, but not _offer, _audioConfig or _released: a copy
// makes its own choice, loads its own voice set and still has its own release to do.
InitializationSceneController::InitializationSceneController(
    const InitializationSceneController& other)
    : Controllers::SceneControllerBase(other),
      _tuffinController(other._tuffinController),
      _stateTrigger(other._stateTrigger),
      _audioConfigAssetReference(other._audioConfigAssetReference),
      _internetConfig(other._internetConfig),
      _regularScene(other._regularScene),
      _offerScene(other._offerScene),
      _savesController(other._savesController),
      _assetsController(other._assetsController) {}

void InitializationSceneController::Inject(
    Controllers::SavesControllerBase& savesController,
    Controllers::Assets::AssetsController& assetsController) {
  _savesController = engine::Ref<Controllers::SavesControllerBase>(&savesController);
  _assetsController = engine::Ref<Controllers::Assets::AssetsController>(&assetsController);
}

void InitializationSceneController::Awake() { Initialize(); }

void InitializationSceneController::OnDestroy() { ReleaseAssets(); }

void InitializationSceneController::Initialize() {
  Controllers::SavesControllerBase* saves = _savesController.get();
  // Read once, before loading, and kept for this scene's run, so the intro setting offerShown at
  // its end can't change the branch. With offerShown false the intro is chosen; with it true, or
  // without saves, _offer is false and the greeting plays.
  _offer = saves != nullptr && !saves->GetMainData().offerShown;
  if (saves == nullptr) {
    Debugging::DebuggingController::Log(kLogSender, "No saves controller: the greeting plays.");
  }
  // Both branches stay hidden while the assets load, so neither can be seen before WaitLoad has
  // picked one.
  if (engine::SceneObject* greeting = _regularScene.get()) greeting->SetActive(false);
  if (OfferSceneController* offer = _offerScene.get()) offer->sceneObject().SetActive(false);
  PromiseExtension::Promise(sceneObject(),
                            engine::Bind(this, &InitializationSceneController::WaitLoad));
}

InitializationSceneController::Promise InitializationSceneController::WaitLoad() {
  co_await LoadAssetsAsync();
  if (_offer) {
    if (OfferSceneController* offer = _offerScene.get()) {
      // The order matters: Initialize puts the pages and the splash in their starting state while
      // the object is still hidden, and fills the delegates that Scenario runs. Started without
      // it, Scenario would have no page sequences to call.
      offer->Initialize(_audioConfig.get());
      offer->sceneObject().SetActive(true);
      PromiseExtension::Promise(sceneObject(),
                                engine::Bind(offer, &OfferSceneController::Scenario));
      // Leaves the greeting hidden and the trigger without a handler, so no greeting is spoken
      // over the intro.
      co_return;
    }
    Debugging::DebuggingController::Log(kLogSender, "No intro in the scene: the greeting plays.");
  }
  // Subscribed before the greeting is activated, so a trigger set off by that activation is heard
  // too.
  if (Events::StateTrigger* trigger = _stateTrigger.get()) {
    trigger->OnStartTriggered += engine::Bind(engine::Ref<InitializationSceneController>(this),
                                              &InitializationSceneController::HandleTriggering);
  }
  if (engine::SceneObject* greeting = _regularScene.get()) greeting->SetActive(true);
}

InitializationSceneController::Promise InitializationSceneController::LoadAssetsAsync() {
  if (Controllers::Assets::AssetsController* assets = _assetsController.get()) {
    // The typed asset is read only after the load has completed. Without an assets controller,
    // _audioConfig simply stays null.
    co_await _audioConfigAssetReference.LoadAsset(*assets);
    _audioConfig =
        engine::Ref<OfferAudioConfig>(_audioConfigAssetReference.GetAsset<OfferAudioConfig>());
  }
  // A missing voice set doesn't stop the scene: HandleTriggering returns early and the intro's
  // Play finishes at once for a null sound.
  if (_audioConfig.get() == nullptr) {
    Debugging::DebuggingController::Log(kLogSender, "No voice set loaded: the scene stays silent.");
  }
  // Awaited as well, so WaitLoad goes on only when the base class's assets are there too.
  co_await Controllers::SceneControllerBase::LoadAssetsAsync();
}

void InitializationSceneController::ReleaseAssets() {
  // Once: both the scene change and the destruction that follows it end up here.
  if (std::exchange(_released, true)) return;
  if (Controllers::Assets::AssetsController* assets = _assetsController.get()) {
    // Asks for the release only when the reference reports a valid loaded key, since destruction
    // can come before anything was loaded.
    if (_audioConfigAssetReference.loadedAsset().RuntimeKeyIsValid())
      _audioConfigAssetReference.ReleaseAsset(*assets);
  }
  Controllers::SceneControllerBase::ReleaseAssets();
}

// Draws a greeting anew at each trigger, so repeated triggers can give different lines. The result
// of Speak is dropped because nothing here waits for the line to end.
void InitializationSceneController::HandleTriggering() {
  Minigames::Components::TuffinController* tuffin = _tuffinController.get();
  OfferAudioConfig* lines = _audioConfig.get();
  if (tuffin == nullptr || lines == nullptr) return;
  static_cast<void>(tuffin->Speak(lines->InitSound()));
}

void InitializationSceneController::ShowTermsOfUse() {
  if (const Configs::Common::InternetConfig* internet = _internetConfig.get()) {
    engine::Application::OpenUrl(internet->TermsOfUseUrl());
  }
}

void InitializationSceneController::ShowPrivacyPolicy() {
  if (const Configs::Common::InternetConfig* internet = _internetConfig.get()) {
    engine::Application::OpenUrl(internet->PrivacyPolicyUrl());
  }
}

}  // namespace TuffinWickley::Initialization
