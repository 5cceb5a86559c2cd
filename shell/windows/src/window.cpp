/*
 * Shows and hides a window through its animator. Show and Hide compare the request with the root's
 * active state and pass real changes to OnShowed and OnHided, which set the animator's bool; the
 * clips then switch the root and call the finishing handlers by name, which raise the events.
 * Awake has to run first, since it finds the animator, group and root used by the rest.
 */
#include "shell/windows/window.h"

#include <string>

#include "engine/core/log_context.h"
#include "engine/core/transform.h"
#include "engine/log/log.h"
#include "shell/extensions/animator_key.h"

namespace TuffinWickley::UI::Windows {

namespace Keys = Helpers::AnimatorHelper;

void Window::Describe(engine::TypeBuilder<Window>& b) {
  b.name(std::string(kEngineTypeName))
      .field("showingAudioConfig", &Window::showingAudioConfig)
      .inject("Inject", &Window::Inject)
      .message("HandleShowingFinishing", &Window::HandleShowingFinishing)
      .message("HandleHidingFinishing", &Window::HandleHidingFinishing);
}

void Window::Inject(Controllers::AudioControllerBase& injectedAudioController) {
  audioController = engine::Ref<Controllers::AudioControllerBase>(&injectedAudioController);
}

void Window::Awake() {
  animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
  canvasGroup = engine::Ref<engine::CanvasGroup>(GetComponent<engine::CanvasGroup>());
  if (transform().childCount() > 0) {
    root = engine::Ref<engine::SceneObject>(&transform().GetChild(0).sceneObject());
  } else {
    engine::Log::Error("Window: no root (a first child) to show", engine::LogContextOf(*this));
  }
  if (!animator)
    engine::Log::Error("Window: no animator to show with", engine::LogContextOf(*this));
}

bool Window::IsShowed() const {
  const engine::SceneObject* shown = root.get();
  // Follows the root, not the animator's bool: right after Show(false) this is still false until
  // the show clip activates the root.
  return shown != nullptr && shown->activeSelf();
}

void Window::Show(bool instant) {
  if (!IsShowed()) OnShowed(instant);
}

void Window::Hide(bool instant) {
  if (IsShowed()) OnHided(instant);
}

void Window::SetInteraction(bool isInteractable) {
  if (engine::CanvasGroup* group = canvasGroup.get()) group->SetInteractable(isInteractable);
}

// The co_return alone makes this a coroutine, one that completes with nothing loaded.
Zarn::Core::Asyncs::Promise<> Window::LoadAssetsAsync() { co_return; }

void Window::OnShowed(bool instant) {
  engine::Animator* playing = animator.get();
  if (playing != nullptr) playing->SetBool(Keys::IsShowed(), true);
  if (instant) {
    // The bool is already on, so the state machine agrees with the state it is sent to.
    if (playing != nullptr) playing->Play(Keys::Showed());
    return;
  }
  if (showingAudioConfig) {
    if (Controllers::AudioControllerBase* audio = audioController.get()) {
      audio->Play(showingAudioConfig.get());
    }
  }
}

void Window::OnHided(bool instant) {
  engine::Animator* playing = animator.get();
  if (playing == nullptr) return;
  playing->SetBool(Keys::IsShowed(), false);
  if (instant) playing->Play(Keys::Hided());
}

// Reached from the show clip's end event, so an instant show, which skips the clip, does not raise
// it.
void Window::HandleShowingFinishing() { OnShowingFinished.Invoke(); }

void Window::HandleHidingFinishing() { OnHidingFinished.Invoke(); }

}  // namespace TuffinWickley::UI::Windows
