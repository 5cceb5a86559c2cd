#pragma once

namespace engine {

class Engine;

class AnimationModule {
 public:
  // Gives the engine its live-animator list and joins the animation phase, and the asset system
  // its "AnimatorController" loader (animator_controller.h). Once per engine, after the assets
  // (engine::InstallModules does it).
  static void Install(Engine& engine);
};

}  // namespace engine
