#pragma once

#include <string>

#include "engine/animation/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Zarn::Game::LearnWrite {

// The thumb's animator as the tracing sees it: a bool that tells whether the finger is on the
// stroke and a trigger that starts the glide to the end. Without an animator on the object the
// calls do nothing.
class DragPointAnimator : public engine::Behaviour {
  ENGINE_COMPONENT(DragPointAnimator, "Zarn.Game.LearnWrite.DragPointAnimator");

 public:
  static void Describe(engine::TypeBuilder<DragPointAnimator>& b);

  void Correct();
  void InCorrect();
  void AutoComplete();

 private:
  void Awake();

  std::string _autoComplete = "AutoComplete";
  std::string _correct = "Correct";
  engine::Ref<engine::Animator> _animator;
};

}  // namespace Zarn::Game::LearnWrite
