#pragma once

namespace engine {
class Engine;
}

namespace Zarn::Core::Asyncs {

class AsyncModule {
 public:
  // Gives the engine the promise runtime's state: the frame registry, the planner, the global
  // timeline's holder and the queued synchronization contexts' state. The end of every frame is a
  // safe point for collecting frames; the engine's shutdown ends the planner's chains and then
  // every suspended frame. Once per engine (Zarn::InstallModules does it).
  static void Install(engine::Engine& engine);
};

}  // namespace Zarn::Core::Asyncs
