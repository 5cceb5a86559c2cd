#pragma once

#include <string_view>

#include "engine/reflect/type_builder.h"

namespace engine {

class Animator;
struct AnimatorStateInfo;

// A behaviour attached to an animator state in the controller. Derived types are registered
// (with `b.base<StateBehaviour>()` in their Describe) and named in the controller; every animator
// makes one instance per state that lists the type, so instances may keep per-animator data.
//
// Enter runs when the state starts playing (at the start of a transition into it), exit when it
// stops being played (at the end of a transition out of it, or at a jump).
class StateBehaviour {
 public:
  static constexpr std::string_view kTypeName = "Engine.StateBehaviour";
  static void Describe(TypeBuilder<StateBehaviour>&) {}

  StateBehaviour() = default;
  virtual ~StateBehaviour() = default;

  virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex);
  virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex);

 protected:
  StateBehaviour(const StateBehaviour&) = default;
  StateBehaviour& operator=(const StateBehaviour&) = default;
};

}  // namespace engine
