#pragma once

// Where in its idle cycle an animator starts, so that a crowd of the same character does not
// move in step: a float parameter the animator's idle state reads as its cycle offset.

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/reflect/fwd.h"
#include "framework/services/core/range_float.h"

namespace Zarn::Core {

// A fixed offset, set when loaded.
class AnimatorIdleOffset : public engine::Behaviour {
  ENGINE_COMPONENT(AnimatorIdleOffset, "Zarn.Core.AnimatorIdleOffset");

 public:
  static void Describe(engine::TypeBuilder<AnimatorIdleOffset>& b);

  engine::Ref<engine::Animator> _animator;
  std::string _idleCycleOffsetParameter = "IdleCycleOffset";
  float _idleCycleOffset = 0.0f;

 private:
  void Awake();
};

// A random offset within the range, both ends included, set before the first frame.
class AnimatorRandomIdleOffset : public engine::Behaviour {
  ENGINE_COMPONENT(AnimatorRandomIdleOffset, "Zarn.Core.AnimatorRandomIdleOffset");

 public:
  static void Describe(engine::TypeBuilder<AnimatorRandomIdleOffset>& b);

  engine::Ref<engine::Animator> _animator;
  std::string _idleCycleOffsetParameter = "IdleCycleOffset";
  RangeFloat _idleCycleOffset{0.0f, 1.0f};

 private:
  void Start();
};

// A random offset of its own for each animator, in array order, before the first frame.
class AnimatorsRandomIdleOffset : public engine::Behaviour {
  ENGINE_COMPONENT(AnimatorsRandomIdleOffset, "Zarn.Core.AnimatorsRandomIdleOffset");

 public:
  static void Describe(engine::TypeBuilder<AnimatorsRandomIdleOffset>& b);

  std::vector<engine::Ref<engine::Animator>> _animators;
  std::string _idleCycleOffsetParameter = "IdleCycleOffset";
  RangeFloat _idleCycleOffset{0.0f, 1.0f};

 private:
  void Start();
};

}  // namespace Zarn::Core
