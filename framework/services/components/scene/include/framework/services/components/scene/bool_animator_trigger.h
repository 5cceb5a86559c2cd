#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/reflect/fwd.h"

namespace Zarn::Core {

// The BoolAnimator of its object is true while this component is enabled, false otherwise.
class BoolAnimatorTrigger : public engine::Behaviour {
  ENGINE_COMPONENT(BoolAnimatorTrigger, "Zarn.Core.BoolAnimatorTrigger");

 public:
  static void Describe(engine::TypeBuilder<BoolAnimatorTrigger>& b);

 private:
  void OnEnable();
  void OnDisable();
  void SetValue(bool value);
};

}  // namespace Zarn::Core
