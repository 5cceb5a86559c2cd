#pragma once

// An animator's changing state, kept out of the public header.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "compiled_graph.h"
#include "engine/animation/animator_state_info.h"
#include "engine/animation/state_behaviour.h"

namespace engine::detail {

struct ParameterValue {
  bool flag = false;  // Bool and Trigger
  int integer = 0;
  float number = 0.0f;
};

// A state being played on a layer.
struct PlayingState {
  int state = -1;
  double time = 0.0;      // normalized
  double previous = 0.0;  // normalized time before this evaluation's advance
  // Until the first advance, the starting instant itself counts as passed (an event or exit
  // time exactly at the start fires once); afterwards only what lies after `previous` does.
  bool fresh = true;
  bool includesPrevious = true;
};

struct LayerRuntime {
  PlayingState current;
  PlayingState next;  // the transition's target while inTransition
  bool inTransition = false;
  double transitionElapsed = 0.0;  // seconds
  double transitionDuration = 0.0;
  // Whether the current state has heard its enter; a freshly bound layer enters its default
  // state at the first evaluation.
  bool entered = false;
  bool hasPendingPlay = false;
  int pendingState = -1;
  float pendingTime = 0.0f;
};

struct AnimatorRuntime {
  std::shared_ptr<const CompiledGraph> compiled;
  std::vector<ParameterValue> parameters;
  std::vector<LayerRuntime> layers;
  // [layer][state] -> one instance of each behaviour type the state lists.
  using Behaviours = std::vector<std::vector<std::vector<std::unique_ptr<StateBehaviour>>>>;
  Behaviours behaviours;
  // Instances replaced while the animator evaluates: one of them may be the caller of SetGraph,
  // so they live until the evaluation is over.
  std::vector<Behaviours> retired;
  // Changes at every rebind, so an evaluation can tell that a callback replaced its state.
  std::uint64_t generation = 0;
  bool evaluating = false;
  // Texts already warned about, so each warning is logged once per animator.
  std::set<std::string, std::less<>> warned;

  // Back to the default states and parameters; keeps the behaviours and the warnings.
  void Rebind();
  // Makes the behaviour instances for the compiled graph.
  void CreateBehaviours();
  bool WarnOnce(std::string key);

  // The state's speed times its speed parameter.
  float SpeedOf(const CompiledState& state) const;
  // Where the state starts: its cycle-offset parameter, or its cycle offset.
  float CycleOffsetOf(const CompiledState& state) const;
  AnimatorStateInfo StateInfo(int layer, const PlayingState& playing) const;
  const CompiledState& StateOf(int layer, const PlayingState& playing) const {
    return compiled->layers[static_cast<std::size_t>(layer)]
        .states[static_cast<std::size_t>(playing.state)];
  }
};

// A state entered now, at normalized time `time`.
inline PlayingState StartState(int state, double time) {
  PlayingState playing;
  playing.state = state;
  playing.time = time;
  playing.previous = time;
  return playing;
}

}  // namespace engine::detail
