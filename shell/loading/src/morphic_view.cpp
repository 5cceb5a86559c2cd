/*
 * Keeps a creature's shown flag and its animator's bool in step, both written by SetShowed.
 * InitializeMorphicViews is how the screens collect their creatures when they wake, and it must
 * run before a Show can be seen, because it gives each creature its animator.
 */
#include "shell/loading/morphic_view.h"

#include <string>

#include "framework/services/core/list_extension.h"

namespace TuffinWickley::UI::Loading {

void MorphicView::Describe(engine::TypeBuilder<MorphicView>& b) {
  b.name(std::string(kEngineTypeName))
      .field("_showingAudioConfigs", &MorphicView::_showingAudioConfigs)
      .field("_hidingAudioConfigs", &MorphicView::_hidingAudioConfigs);
}

void MorphicView::Initialize() {
  _animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
}

void MorphicView::Show() { SetShowed(true); }

void MorphicView::Hide() { SetShowed(false); }

// The flag changes even without an animator, so IsShowed tells what was last asked for, not how
// far the animation has come.
void MorphicView::SetShowed(bool isShowed) {
  _isShowed = isShowed;
  if (engine::Animator* animator = _animator.get()) animator->SetBool(isShowedId, isShowed);
}

const Zarn::Audio::AudioConfig* MorphicView::GetShowingAudio() const {
  return Zarn::Core::Collections::ListExtension::GetRandom(_showingAudioConfigs).get();
}

const Zarn::Audio::AudioConfig* MorphicView::GetHidingAudio() const {
  return Zarn::Core::Collections::ListExtension::GetRandom(_hidingAudioConfigs).get();
}

std::vector<engine::Ref<MorphicView>> InitializeMorphicViews(engine::SceneObject& screen) {
  std::vector<engine::Ref<MorphicView>> views;
  // `true` includes inactive objects, so a creature switched off in content still gets its place
  // in the order.
  for (MorphicView* view : screen.GetComponentsInChildren<MorphicView>(true)) {
    view->Initialize();
    views.emplace_back(view);
  }
  return views;
}

}  // namespace TuffinWickley::UI::Loading
