/*
 * Runs the show and the hide as coroutines: play a sound, set a trigger, wait for the state named
 * like the trigger to finish. Awake has to find the animator first; without one, both still
 * complete and merely skip the animation. The derived screens start these coroutines and drop the
 * promise, so the code before the first wait has run by the time the call returns.
 */
#include "shell/loading/loading_screen.h"

#include "engine/core/log_context.h"
#include "engine/log/log.h"
#include "framework/async/bridges/animation/animator_extension.h"
#include "framework/async/timeline.h"

namespace TuffinWickley::UI::Loading {

using Zarn::Core::Asyncs::AnimatorExtension;
using Zarn::Core::Asyncs::Promise;
using Zarn::Core::Asyncs::Timeline;

void LoadingScreen::Describe(engine::TypeBuilder<LoadingScreen>& b) {
  b.name(std::string(kEngineTypeName))
      .field("type", &LoadingScreen::type)
      .field("hidingInterval", &LoadingScreen::hidingInterval)
      .field("showingAudioConfig", &LoadingScreen::showingAudioConfig)
      .field("hidingAudioConfig", &LoadingScreen::hidingAudioConfig)
      .field("showingKey", &LoadingScreen::showingKey)
      .field("hidingKey", &LoadingScreen::hidingKey)
      .inject("Inject", &LoadingScreen::Inject);
}

// The audio controller and both state flags are left at their defaults too, so a copy starts as
// not shown and needs its own injection.
LoadingScreen::LoadingScreen(const LoadingScreen& other)
    : engine::Behaviour(other),
      type(other.type),
      hidingInterval(other.hidingInterval),
      showingAudioConfig(other.showingAudioConfig),
      hidingAudioConfig(other.hidingAudioConfig),
      showingKey(other.showingKey),
      hidingKey(other.hidingKey) {}

void LoadingScreen::Inject(Controllers::AudioControllerBase& injectedAudioController) {
  audioController = engine::Ref<Controllers::AudioControllerBase>(&injectedAudioController);
}

void LoadingScreen::Awake() {
  animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
  if (!animator) {
    engine::Log::Error("LoadingScreen: no animator to show with", engine::LogContextOf(*this));
  }
}

// Silent without a sound or without an injected controller, so callers pass either on unchecked.
void LoadingScreen::PlaySound(const Zarn::Audio::AudioConfig* sound) const {
  if (sound == nullptr) return;
  if (Controllers::AudioControllerBase* audio = audioController.get()) audio->Play(sound);
}

Promise<> LoadingScreen::Show() {
  const engine::Ref<LoadingScreen> self(this);
  PlaySound(showingAudioConfig.get());
  if (engine::Animator* playing = animator.get()) {
    playing->SetTrigger(showingKey);
    co_await AnimatorExtension::WaitStateFinishAsync(*playing, showingKey, 0);
  }
  // The screen may be destroyed during the wait; `self` is then empty and the member must not be
  // written.
  if (self) _isShowed = true;
}

Promise<> LoadingScreen::Hide() {
  const engine::Ref<LoadingScreen> self(this);
  PlaySound(hidingAudioConfig.get());
  _isShowed = false;
  co_await Timeline::Delay(hidingInterval);
  // Checked before `animator` and `hidingKey` are read, since the delay can outlive the screen.
  if (!self) co_return;
  if (engine::Animator* playing = animator.get()) {
    playing->SetTrigger(hidingKey);
    co_await AnimatorExtension::WaitStateFinishAsync(*playing, hidingKey, 0);
  }
}

}  // namespace TuffinWickley::UI::Loading
