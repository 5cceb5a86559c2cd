/*
 * Passes the thumb's state to the engine Animator on the same object, through parameters whose
 * names are set in the content. Without an Animator the calls do nothing.
 */
#include "toolkit/tracing/drag_point_animator.h"

#include "engine/reflect/type_builder.h"

namespace Zarn::Game::LearnWrite {

void DragPointAnimator::Describe(engine::TypeBuilder<DragPointAnimator>& b) {
  b.name(std::string(kEngineTypeName))
      .field("_autoComplete", &DragPointAnimator::_autoComplete)
      .field("_correct", &DragPointAnimator::_correct);
}

void DragPointAnimator::Awake() { _animator = GetComponent<engine::Animator>(); }

void DragPointAnimator::Correct() {
  if (engine::Animator* animator = _animator.get()) animator->SetBool(_correct, true);
}

void DragPointAnimator::InCorrect() {
  if (engine::Animator* animator = _animator.get()) animator->SetBool(_correct, false);
}

// A trigger fits here because the glide is a single event, while right and wrong are a lasting
// state held in a bool.
void DragPointAnimator::AutoComplete() {
  if (engine::Animator* animator = _animator.get()) animator->SetTrigger(_autoComplete);
}

}  // namespace Zarn::Game::LearnWrite
