#pragma once

#include "engine/core/stable_list.h"

namespace engine {
class Animator;
class Engine;
}  // namespace engine

namespace engine::detail {

// The live animators of one engine, in the order they became live.
struct AnimatorSystemState {
  StableList<Animator*> live;
};

// Animators join while enabled on an active object; the Animation phase evaluates them.
class AnimatorSystem {
 public:
  static void Install(Engine& engine);
  static void Add(Animator& animator);
  // Also from destructors, after the engine's modules are gone.
  static void Remove(Animator& animator);
  // Evaluates, in the order they became live, the animators that were live when the pass began.
  static void RunFrame();
};

}  // namespace engine::detail
