#pragma once

namespace engine {
class Animator;
}

namespace engine::detail {

// The live animators and the Animation-phase handler that evaluates them. Animators join while
// enabled on an active object; the handler is added to the running engine when the first one
// joins, and forgotten when that engine shuts down.
class AnimatorSystem {
 public:
  static void Add(Animator& animator);
  static void Remove(Animator& animator);
  // Evaluates, in the order they became live, the animators that were live when the pass began.
  static void RunFrame();
};

}  // namespace engine::detail
