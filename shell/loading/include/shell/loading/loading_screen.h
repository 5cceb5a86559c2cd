#pragma once

#include <string>

#include "engine/animation/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/reflect/type_builder.h"
#include "framework/async/promise.h"
#include "shell/audio/audio_controller_base.h"
#include "shell/loading/loading_screen_type.h"
#include "toolkit/audio/audio_config.h"

namespace TuffinWickley::UI::Loading {

// Covers the display while a scene changes. The screen's animator plays its show and hide
// states, entered by the triggers `showingKey` and `hidingKey`, which are also the names of the
// states awaited; each may come with a sound. One screen object serves every load of its type.
class LoadingScreen : public engine::Behaviour {
  ENGINE_COMPONENT(LoadingScreen, "TuffinWickley.UI.Loading.LoadingScreen");

 public:
  static void Describe(engine::TypeBuilder<LoadingScreen>& b);

  LoadingScreen() = default;
  // A copy has the settings; it takes its own animator when it wakes.
  LoadingScreen(const LoadingScreen& other);

  void Inject(Controllers::AudioControllerBase& injectedAudioController);

  // While true the screen is still animating its progress and is not to be hidden. The base
  // never sets it.
  virtual bool IsAnimating() const { return _isAnimating; }
  virtual void SetIsAnimating(bool isAnimating) { _isAnimating = isAnimating; }
  // True once the show has finished, false from the start of the hide.
  bool IsShowed() const { return _isShowed; }
  LoadingScreenType Type() const { return type; }

  // Plays the showing sound, sets `showingKey`, and completes when the state of that name has
  // finished on layer 0.
  virtual Zarn::Core::Asyncs::Promise<> Show();
  // Plays the hiding sound, waits `hidingInterval` seconds of game time, sets `hidingKey`, and
  // completes when the state of that name has finished on layer 0.
  virtual Zarn::Core::Asyncs::Promise<> Hide();
  virtual void UpdateView(float /*progress*/) {}
  virtual void LoadingCompleted() {}

  LoadingScreenType type = LoadingScreenType::Default;
  float hidingInterval = 0.0f;
  engine::Ref<Zarn::Audio::AudioConfig> showingAudioConfig;
  engine::Ref<Zarn::Audio::AudioConfig> hidingAudioConfig;
  std::string showingKey = "Showing";
  std::string hidingKey = "Hiding";

 protected:
  virtual void Awake();
  void PlaySound(const Zarn::Audio::AudioConfig* sound) const;

  engine::Ref<engine::Animator> animator;
  engine::Ref<Controllers::AudioControllerBase> audioController;

 private:
  bool _isShowed = false;
  bool _isAnimating = false;
};

}  // namespace TuffinWickley::UI::Loading
