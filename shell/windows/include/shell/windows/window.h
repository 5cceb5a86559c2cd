#pragma once

#include <cstdint>

#include "engine/animation/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/event/event.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/type_builder.h"
#include "engine/ui/canvas_group.h"
#include "framework/async/promise.h"
#include "shell/audio/audio_controller_base.h"
#include "toolkit/audio/audio_config.h"

namespace TuffinWickley::UI::Windows {

enum class WindowType : std::int32_t {
  Default = 0,
  Settings = 1,
  Info = 2,
};

// The base of every window. Showing and hiding is the animator's state machine on the window's
// object, driven by its bool "IsShowed"; the window counts as shown while `root`, its first
// child, is active. Content contract: the animator has the states "Showed" and "Hided", the show
// clip activates `root` and ends with the event "HandleShowingFinishing", the hide clip ends with
// "HandleHidingFinishing" and leaves `root` inactive. A window is hidden until shown.
class Window : public engine::Behaviour {
  ENGINE_COMPONENT(Window, "TuffinWickley.UI.Windows.Window");

 public:
  static void Describe(engine::TypeBuilder<Window>& b);

  Window() = default;
  // A copy has the settings; it takes its own animator, group and root when it wakes.
  Window(const Window& other)
      : engine::Behaviour(other), showingAudioConfig(other.showingAudioConfig) {}

  void Inject(Controllers::AudioControllerBase& injectedAudioController);

  virtual WindowType Type() const { return WindowType::Default; }
  bool IsShowed() const;

  // A hidden window shows (OnShowed); a shown one is left alone.
  void Show() { Show(false); }
  void Show(bool instant);
  // A shown window hides (OnHided); a hidden one is left alone.
  void Hide() { Hide(false); }
  void Hide(bool instant);
  void SetInteraction(bool isInteractable);

  // Called by the loading controller for every window of a scene that loads and of the scene
  // being left; windows with spoken lines load them here. The base has none.
  virtual Zarn::Core::Asyncs::Promise<> LoadAssetsAsync();
  virtual void ReleaseAssets() {}

  // Played when the window starts to show (not for an instant show); optional.
  engine::Ref<Zarn::Audio::AudioConfig> showingAudioConfig;
  engine::Event<> OnShowingFinished;
  engine::Event<> OnHidingFinished;

 protected:
  virtual void Awake();
  virtual void Start() {}
  // The bool "IsShowed" on; an instant show jumps to "Showed" and plays no sound, another plays
  // `showingAudioConfig`. Subclasses call this first and then add their own work.
  virtual void OnShowed(bool instant);
  // The bool "IsShowed" off; an instant hide jumps to "Hided".
  virtual void OnHided(bool instant);
  // The ends of the show and hide clips.
  virtual void HandleShowingFinishing();
  virtual void HandleHidingFinishing();

  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<engine::SceneObject> root;
  engine::Ref<Controllers::AudioControllerBase> audioController;
};

}  // namespace TuffinWickley::UI::Windows
