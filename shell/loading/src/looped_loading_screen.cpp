/*
 * Drives the creatures with an endlessly repeating tween sequence that calls UpdateMorphicView
 * once per interval. `_morphicId` and `_isShowingLoop` hold the place in the cycle between calls,
 * and Hide resets both, which is what makes the next show begin at the first creature.
 */
#include "shell/loading/looped_loading_screen.h"

#include <string>

#include "engine/core/scene_object.h"
#include "engine/tween/tweens.h"

namespace TuffinWickley::UI::Loading {

void LoopedLoadingScreen::Describe(engine::TypeBuilder<LoopedLoadingScreen>& b) {
  b.name(std::string(kEngineTypeName))
      .base<LoadingScreen>()
      .field("_showingInterval", &LoopedLoadingScreen::_showingInterval);
}

void LoopedLoadingScreen::Awake() {
  LoadingScreen::Awake();
  _morphicViews = InitializeMorphicViews(sceneObject());
}

Zarn::Core::Asyncs::Promise<> LoopedLoadingScreen::Show() {
  LoadingScreen::Show();
  // A show that was never hidden leaves no second cycle running beside the new one.
  _animation.Kill();
  _animation = engine::Tweens::CreateSequence();
  // The interval comes before the callback, so the first creature appears one interval after the
  // show, not at once.
  _animation.AppendInterval(_showingInterval)
      .AppendCallback([screen = engine::Ref<LoopedLoadingScreen>(this)] {
        if (LoopedLoadingScreen* shown = screen.get()) shown->UpdateMorphicView();
      })
      .SetLoops(-1)
      .SetTarget(engine::Ref<engine::Object>(this));
  co_return;
}

Zarn::Core::Asyncs::Promise<> LoopedLoadingScreen::Hide() {
  LoadingScreen::Hide();
  HideAllMorphics();
  co_return;
}

void LoopedLoadingScreen::UpdateMorphicView() {
  // Without creatures index 0 would be out of range.
  if (_morphicViews.empty()) return;
  MorphicView* view = _morphicViews[static_cast<std::size_t>(_morphicId)].get();
  if (view != nullptr) {
    if (_isShowingLoop) {
      view->Show();
      PlaySound(view->GetShowingAudio());
    } else {
      view->Hide();
      PlaySound(view->GetHidingAudio());
    }
  }
  _morphicId = GetNextMorphicId();
}

// Also turns the pass around at the end of the list. With 3 creatures, ids 0, 1, 2 appear, then 2
// + 1 = 3 wraps to 0 and the flag flips, so 0, 1, 2 disappear next.
int LoopedLoadingScreen::GetNextMorphicId() {
  const int next = _morphicId + 1;
  if (next < static_cast<int>(_morphicViews.size())) return next;
  _isShowingLoop = !_isShowingLoop;
  return 0;
}

void LoopedLoadingScreen::HideAllMorphics() {
  _isShowingLoop = true;
  _morphicId = 0;
  _animation.Kill();
  for (const engine::Ref<MorphicView>& view : _morphicViews) {
    if (MorphicView* shown = view.get()) shown->Hide();
  }
}

}  // namespace TuffinWickley::UI::Loading
