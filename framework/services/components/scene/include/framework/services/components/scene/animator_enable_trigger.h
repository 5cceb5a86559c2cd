#pragma once

#include "engine/animation/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/reflect/fwd.h"

namespace Zarn::Core {

// The animator of its object runs while this component is enabled.
class AnimatorEnableTrigger : public engine::Behaviour {
  ENGINE_COMPONENT(AnimatorEnableTrigger, "Zarn.Core.AnimatorEnableTrigger");

 public:
  static void Describe(engine::TypeBuilder<AnimatorEnableTrigger>& b);

 private:
  void Awake();
  void OnEnable();
  void OnDisable();
  void SetAnimatorEnabled(bool enabled);

  engine::Ref<engine::Animator> _animator;
};

}  // namespace Zarn::Core
