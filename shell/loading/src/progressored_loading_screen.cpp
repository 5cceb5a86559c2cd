/*
 * Turns progress reports into a target index that one long-running routine, Reveal, walks towards.
 * Each report starts a Reveal, but `_isAnimating` lets just one continue; the others leave their
 * target in `_targetMorphicIndex` and end.
 */
#include "shell/loading/progressored_loading_screen.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/scene_object.h"

namespace TuffinWickley::UI::Loading {
namespace {

// The whole part of `steps`, held to int's range (no progress a loader reports comes near it).
int WholePart(float steps) {
  // Converting NaN or a value outside int's range is undefined. The limit also leaves room for the
  // caller to subtract 1.
  if (std::isnan(steps)) return 0;
  constexpr float kLimit = 2147483520.0f;  // the largest float below 2^31
  return static_cast<int>(std::clamp(std::trunc(steps), -kLimit, kLimit));
}

}  // namespace

void ProgressoredLoadingScreen::Describe(engine::TypeBuilder<ProgressoredLoadingScreen>& b) {
  b.name(std::string(kEngineTypeName))
      .base<LoadingScreen>()
      .field("_animationDuration", &ProgressoredLoadingScreen::_animationDuration);
}

void ProgressoredLoadingScreen::Awake() {
  LoadingScreen::Awake();
  _morphicViews = InitializeMorphicViews(sceneObject());
}

float ProgressoredLoadingScreen::ProgressStep() const {
  // For 3 creatures this is 0.01 / 300, about 0.000033. UpdateView's check for an empty list keeps
  // Reveal from dividing by zero creatures here.
  return 0.01f / (100.0f * static_cast<float>(_morphicViews.size()));
}

void ProgressoredLoadingScreen::UpdateView(float progress) {
  if (_morphicViews.empty()) return;  // nothing to reveal, nothing to wait for
  StartRoutine(Reveal(progress));
}

engine::Routine ProgressoredLoadingScreen::Reveal(float progress) {
  // Progress 0 gives -1, equal to the starting index, so nothing appears yet; 0.3 with 3 creatures
  // gives about 8999, far past the last index, 2.
  _targetMorphicIndex = WholePart(progress / ProgressStep()) - 1;
  if (IsAnimating()) co_return;  // the running reveal takes the new target
  SetIsAnimating(true);
  const int last = static_cast<int>(_morphicViews.size()) - 1;
  int index = -1;
  for (;;) {
    while (index != _targetMorphicIndex) {
      ++index;
      MorphicView* view = _morphicViews[static_cast<std::size_t>(index)].get();
      if (view != nullptr && !view->IsShowed()) {
        view->Show();
        PlaySound(view->GetShowingAudio());
      }
      co_await engine::Wait::Seconds(_animationDuration);
      // Ends the walk at the last creature, since the target is usually beyond it and the index
      // would leave the list.
      if (index >= last) {
        SetIsAnimating(false);
        co_return;
      }
    }
    co_await engine::Wait::Until([this, index] { return _targetMorphicIndex != index; });
  }
}

Zarn::Core::Asyncs::Promise<> ProgressoredLoadingScreen::Hide() {
  LoadingScreen::Hide();
  for (const engine::Ref<MorphicView>& view : _morphicViews) {
    if (MorphicView* shown = view.get()) shown->Hide();
  }
  co_return;
}

}  // namespace TuffinWickley::UI::Loading
