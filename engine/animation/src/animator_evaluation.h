#pragma once

#include <cstdint>
#include <memory>

#include "animator_runtime.h"
#include "engine/core/ref.h"

namespace engine {
class Animator;
struct ClipEvent;
struct AnimationClip;
}  // namespace engine

namespace engine::detail {

// One evaluation of one animator (see Animator for the steps). Every callback it makes (events,
// behaviours, property writes) may disable, rebind or destroy the animator, so after each one it
// checks that the animator is still there and still the same before it goes on.
class AnimatorEvaluation {
 public:
  static void Run(Animator& animator, double deltaTime);

 private:
  explicit AnimatorEvaluation(Animator& animator);

  bool StillValid() const;
  Animator& animator() const { return *_self.get(); }
  AnimatorRuntime& runtime() const;

  bool ApplyPlaysAndEntries();
  bool AdvanceTime(double deltaTime);
  bool ApplyCurves();
  bool RunTransitions();

  // Makes `state` current from `time` on: the old current state (and a transition's target)
  // hear exit, the new one enter.
  bool SwitchTo(int layer, int state, double time);
  bool Enter(int layer, const PlayingState& playing);
  bool Exit(int layer, const PlayingState& playing);
  // Calls `hook` on each behaviour of the state; stops when a callback invalidated the animator.
  using BehaviourHook = void (StateBehaviour::*)(Animator&, const AnimatorStateInfo&, int);
  bool NotifyBehaviours(int layer, const PlayingState& playing, BehaviourHook hook);
  bool FireEvents(int layer, const PlayingState& playing);
  void Dispatch(const ClipEvent& event, const AnimationClip& clip);

  bool ConditionsHold(const CompiledTransition& transition) const;
  static bool ExitTimeReached(const CompiledState& state, const PlayingState& playing,
                              double exitTime);

  Ref<Animator> _self;
  std::shared_ptr<const CompiledGraph> _compiled;  // kept alive through the callbacks
  std::uint64_t _generation;
  bool _wasLive;
};

}  // namespace engine::detail
