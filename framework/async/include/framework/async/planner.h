#pragma once

// The planner: runs command chains once per frame on the main thread, from the persistent
// "AsyncPlanner" object that the first chain creates (and the next chain creates again if it was
// destroyed; the chains live in the planner's state, not in the object).
//
// Chains belong to layers: game (every new chain), cut scene (AsCutScene; can be paused and
// terminated as a group) and loading (never terminated by TerminateAll).

#include "engine/core/event/event.h"
#include "framework/async/async_chain.h"

namespace Zarn::Core::Asyncs {

namespace Internal {
class PlannerSynchronizationContext;
}

class Planner {
 public:
  // A new empty chain registered with the planner (game layer).
  static AsyncChain::Ptr Chain();
  // A chain of one timer step of `t` seconds.
  static AsyncChain::Ptr Timeout(float t);
  // A chain of one empty step.
  static AsyncChain::Ptr Empty();

  static bool IsCutScenePause();
  static void PauseCutScene();
  static void ResumeCutScene();
  static void TerminateCutScene();
  // Cut-scene and game chains; loading chains go on.
  static void TerminateAll();

  // The first cut-scene chain starts; the last one ends (after its onComplete).
  static engine::Event<>& OnStartCutScene();
  static engine::Event<>& OnFinishCutScene();

  // The planner's state, for the framework and its tests.
  static Internal::PlannerSynchronizationContext& Context();

 private:
  static void EnsurePlannerObject();
};

}  // namespace Zarn::Core::Asyncs
