#pragma once

#include "engine/core/stable_list.h"

namespace engine {

class Engine;
class SkeletalPlayback;
class TypeRegistry;

// The skeletons that update themselves: in the animation phase (after the animators), each by
// the frame's scaled time, in the order they joined.
class SkeletalModule {
 public:
  // Once per engine (engine::InstallModules does it).
  static void Install(Engine& engine);
  // A skeleton component joins while it updates itself and leaves when it stops (or goes).
  static void Join(SkeletalPlayback& playback, StableListTicket& ticket);
  static void Leave(StableListTicket& ticket);
};

void RegisterEngineSkeletalTypes(TypeRegistry& registry);

}  // namespace engine
