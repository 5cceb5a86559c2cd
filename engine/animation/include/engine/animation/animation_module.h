#pragma once

namespace engine {

class Engine;

class AnimationModule {
 public:
  // Gives the engine its live-animator list and joins the animation phase. Once per engine
  // (engine::InstallModules does it).
  static void Install(Engine& engine);
};

}  // namespace engine
