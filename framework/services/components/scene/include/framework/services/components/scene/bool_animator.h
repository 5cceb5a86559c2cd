#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/reflect/fwd.h"
#include "framework/async/promise.h"

namespace Zarn::Core {

// A boolean parameter of the animator on its object, with the state it shows for true and the
// one for false. The value lives in the animator: it is always read back from there.
class BoolAnimator : public engine::Behaviour {
  ENGINE_COMPONENT(BoolAnimator, "Zarn.Core.BoolAnimator");

 public:
  static void Describe(engine::TypeBuilder<BoolAnimator>& b);

  bool boolValue() const;
  void SetValue(bool value);
  // Sets the value and shows its state at once, without a transition.
  void SetValueImmediately(bool value);
  // Sets the value and completes once the animator is in its state (after a frame at the
  // soonest); a failing wait fails it.
  Asyncs::Promise<> SetValueAsync(bool value);

  std::string _boolParameter = "Visible";
  std::string _trueState = "Visible";
  std::string _falseState = "Hidden";
};

}  // namespace Zarn::Core
