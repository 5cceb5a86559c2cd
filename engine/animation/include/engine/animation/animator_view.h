#pragma once

#include <string>

namespace engine {
class Animator;
}

namespace engine::testing {

// Test support: turns an animator's state hashes back into the names of its controller.
class AnimatorView {
 public:
  // Short name of the layer's current state; empty without one.
  static std::string CurrentStateName(const Animator& animator, int layer = 0);
  // Full path ("Base Layer.Jumps.High") of the layer's current state; empty without one.
  static std::string CurrentStatePath(const Animator& animator, int layer = 0);
  // Short name of the target of the transition in progress; empty when none runs.
  static std::string NextStateName(const Animator& animator, int layer = 0);
  // The state of the layer with that full-path or short-name hash; empty when there is none.
  static std::string StateName(const Animator& animator, int layer, int stateHash);
};

}  // namespace engine::testing
