#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator_graph.h"
#include "engine/reflect/type_builder.h"

namespace engine {

// Builds controllers in code, for tests and tools:
//   auto graph = AnimatorGraphBuilder()
//       .Trigger("Jump")
//       .Layer("Base Layer").State("Idle").Loop().State("Visible", 0.5f)
//       .Transition("Idle", "Visible").If("Visible")
//       .Build();
// State settings apply to the state added last, condition and timing calls to the transition
// added last. Transition ends are paths below the layer ("Jumps.High" inside a sub-machine).
// A parameter a condition names without a declaration is declared by the condition's kind
// (If/IfNot: bool, Greater/Less: float, Equals/NotEqual: int); triggers are declared explicitly.
class AnimatorGraphBuilder {
 public:
  explicit AnimatorGraphBuilder(std::string name = {});

  AnimatorGraphBuilder& Bool(std::string name, bool defaultValue = false);
  AnimatorGraphBuilder& Int(std::string name, int defaultValue = 0);
  AnimatorGraphBuilder& Float(std::string name, float defaultValue = 0.0f);
  AnimatorGraphBuilder& Trigger(std::string name);

  AnimatorGraphBuilder& Layer(std::string name, float weight = 1.0f);
  AnimatorGraphBuilder& DefaultState(std::string path);
  // States added next belong to the sub-machine until EndSubMachine; sub-machines nest.
  AnimatorGraphBuilder& SubMachine(std::string name);
  AnimatorGraphBuilder& EndSubMachine();

  // A state without a clip lasting `length` seconds.
  AnimatorGraphBuilder& State(std::string name, float length = 1.0f);
  AnimatorGraphBuilder& State(std::string name, std::shared_ptr<const AnimationClip> clip);
  AnimatorGraphBuilder& Loop(bool loop = true);
  AnimatorGraphBuilder& Speed(float speed);
  AnimatorGraphBuilder& SpeedParam(std::string parameter);
  AnimatorGraphBuilder& CycleOffset(float normalizedTime);
  AnimatorGraphBuilder& CycleOffsetParam(std::string parameter);
  AnimatorGraphBuilder& Tag(std::string tag);
  template <Describable T>
  AnimatorGraphBuilder& Behaviour() {
    return Behaviour(TypeInfoOf<T>());
  }
  AnimatorGraphBuilder& Behaviour(const TypeInfo& type);

  AnimatorGraphBuilder& Transition(std::string from, std::string to);
  AnimatorGraphBuilder& AnyState(std::string to);
  AnimatorGraphBuilder& If(std::string parameter);
  AnimatorGraphBuilder& IfNot(std::string parameter);
  AnimatorGraphBuilder& Greater(std::string parameter, float threshold);
  AnimatorGraphBuilder& Less(std::string parameter, float threshold);
  AnimatorGraphBuilder& Equals(std::string parameter, int value);
  AnimatorGraphBuilder& NotEqual(std::string parameter, int value);
  AnimatorGraphBuilder& ExitTime(float normalizedTime);
  AnimatorGraphBuilder& Duration(float seconds);
  AnimatorGraphBuilder& CanTransitionToSelf(bool can = true);

  // Validates (AnimationError) and hands out the graph.
  std::shared_ptr<const AnimatorGraph> Build();

 private:
  struct PendingTransition {
    std::size_t layer;
    std::string from;  // empty: any state
    AnimatorTransition transition;
  };

  AnimatorLayer& CurrentLayer();
  std::vector<AnimatorState>& CurrentStates();
  AnimatorState& LastState();
  AnimatorTransition& LastTransition();
  AnimatorGraphBuilder& Condition(std::string parameter, ConditionMode mode, float threshold);
  AnimatorGraphBuilder& Parameter(AnimatorParameter parameter);

  // Where a state lives: its layer, the sub-machine indices down from the layer, its index.
  struct StateLocation {
    std::size_t layer = 0;
    std::vector<std::size_t> subMachines;
    std::size_t index = 0;
  };

  AnimatorGraph _graph;
  std::vector<std::size_t> _openSubMachines;  // indices from the layer down to the open one
  std::vector<PendingTransition> _transitions;
  std::optional<StateLocation> _lastState;
};

// Builds clips in code:
//   auto clip = AnimationClipBuilder("Show", 0.5f)
//       .Event(0.5f, "HandleShowingFinishing")
//       .Curve("root", "active", KeyInterpolation::Step, {{0.0f, 1.0f}})
//       .Build();
class AnimationClipBuilder {
 public:
  AnimationClipBuilder(std::string name, float length);

  AnimationClipBuilder& Loop(bool loop = true);
  AnimationClipBuilder& Event(float time, std::string function, MessageArgument argument = {});
  AnimationClipBuilder& Curve(std::string path, std::string property,
                              KeyInterpolation interpolation, std::vector<Keyframe> keys);

  // Sorts events and keys by time.
  std::shared_ptr<const AnimationClip> Build();

 private:
  AnimationClip _clip;
};

}  // namespace engine
