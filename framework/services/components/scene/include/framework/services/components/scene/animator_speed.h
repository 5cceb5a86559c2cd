#pragma once

// The playback speed of the animator on the object, set once when loaded.

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/reflect/fwd.h"
#include "framework/services/core/range_float.h"

namespace Zarn::Core {

class AnimatorSpeed : public engine::Behaviour {
  ENGINE_COMPONENT(AnimatorSpeed, "Zarn.Core.AnimatorSpeed");

 public:
  static void Describe(engine::TypeBuilder<AnimatorSpeed>& b);

  float _speed = 1.0f;

 private:
  void Awake();
};

// A random speed within the range, both ends included.
class RandomAnimatorSpeed : public engine::Behaviour {
  ENGINE_COMPONENT(RandomAnimatorSpeed, "Zarn.Core.RandomAnimatorSpeed");

 public:
  static void Describe(engine::TypeBuilder<RandomAnimatorSpeed>& b);

  RangeFloat _speed{0.75f, 1.25f};

 private:
  void Awake();
};

}  // namespace Zarn::Core
