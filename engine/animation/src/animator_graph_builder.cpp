/*
 * Builds animator graphs and animation clips in code through chained calls. Layer, sub-machine and
 * state calls add to the part that was opened last, and setters such as Loop or Duration change
 * the latest state or transition. Transitions are kept in a separate list until Build, so they may
 * name states that are added later. Build works on a copy, resolves the transitions, validates the
 * result and returns it as shared immutable data. Misuse of the call order is reported by throwing
 * AnimationError.
 */
#include "engine/animation/animator_graph_builder.h"

#include <algorithm>
#include <utility>

#include "engine/animation/animation_error.h"

namespace engine {

namespace {

[[noreturn]] void Misuse(const std::string& problem) {
  throw AnimationError("AnimatorGraphBuilder: " + problem);
}

// The sub-machine at `indices` below the layer, or null for the layer itself.
AnimatorSubMachine* SubMachineAt(AnimatorLayer& layer, const std::vector<std::size_t>& indices) {
  AnimatorSubMachine* sub = nullptr;
  for (std::size_t index : indices) {
    // Each index selects a child of the machine before it: {1, 0} is the first sub-machine within
    // the layer's second. Indices are not checked, and the pointer holds only until one of the
    // vectors on the way grows.
    sub = sub == nullptr ? &layer.subMachines[index] : &sub->subMachines[index];
  }
  return sub;
}

}  // namespace

AnimatorGraphBuilder::AnimatorGraphBuilder(std::string name) { _graph.name = std::move(name); }

// The calls for the single kinds all end here, so a name can be declared only once whatever its
// kind.
AnimatorGraphBuilder& AnimatorGraphBuilder::Parameter(AnimatorParameter parameter) {
  for (const AnimatorParameter& existing : _graph.parameters) {
    if (existing.name == parameter.name)
      Misuse("parameter '" + parameter.name + "' is declared twice");
  }
  _graph.parameters.push_back(std::move(parameter));
  return *this;
}

AnimatorGraphBuilder& AnimatorGraphBuilder::Bool(std::string name, bool defaultValue) {
  AnimatorParameter parameter{std::move(name), AnimatorParameterType::Bool};
  parameter.defaultBool = defaultValue;
  return Parameter(std::move(parameter));
}

AnimatorGraphBuilder& AnimatorGraphBuilder::Int(std::string name, int defaultValue) {
  AnimatorParameter parameter{std::move(name), AnimatorParameterType::Int};
  parameter.defaultInt = defaultValue;
  return Parameter(std::move(parameter));
}

AnimatorGraphBuilder& AnimatorGraphBuilder::Float(std::string name, float defaultValue) {
  AnimatorParameter parameter{std::move(name), AnimatorParameterType::Float};
  parameter.defaultFloat = defaultValue;
  return Parameter(std::move(parameter));
}

AnimatorGraphBuilder& AnimatorGraphBuilder::Trigger(std::string name) {
  return Parameter(AnimatorParameter{std::move(name), AnimatorParameterType::Trigger});
}

// Closes all open sub-machines and forgets the last state, so state setters throw until this layer
// has a state of its own.
AnimatorGraphBuilder& AnimatorGraphBuilder::Layer(std::string name, float weight) {
  AnimatorLayer layer;
  layer.name = std::move(name);
  layer.weight = weight;
  _graph.layers.push_back(std::move(layer));
  _openSubMachines.clear();
  _lastState.reset();
  return *this;
}

AnimatorLayer& AnimatorGraphBuilder::CurrentLayer() {
  if (_graph.layers.empty()) Misuse("add a Layer first");
  return _graph.layers.back();
}

// The states of the innermost open sub-machine, or those of the layer when none is open. Adding a
// state or sub-machine may invalidate the reference.
std::vector<AnimatorState>& AnimatorGraphBuilder::CurrentStates() {
  AnimatorLayer& layer = CurrentLayer();
  AnimatorSubMachine* sub = SubMachineAt(layer, _openSubMachines);
  return sub != nullptr ? sub->states : layer.states;
}

// The path is stored as given; nothing is looked up here, so the state may be added afterwards.
AnimatorGraphBuilder& AnimatorGraphBuilder::DefaultState(std::string path) {
  CurrentLayer().defaultState = std::move(path);
  return *this;
}

// Nests inside the innermost open sub-machine and stays open until EndSubMachine or the next
// Layer.
AnimatorGraphBuilder& AnimatorGraphBuilder::SubMachine(std::string name) {
  AnimatorLayer& layer = CurrentLayer();
  AnimatorSubMachine* parent = SubMachineAt(layer, _openSubMachines);
  auto& siblings = parent != nullptr ? parent->subMachines : layer.subMachines;
  siblings.push_back(AnimatorSubMachine{std::move(name), {}, {}});
  // Open machines are remembered by index, because pointers to them would break when a sibling is
  // added and the vector moves.
  _openSubMachines.push_back(siblings.size() - 1);
  return *this;
}

// Leaves the last state as it is, so state setters still apply to a state added inside the closed
// machine.
AnimatorGraphBuilder& AnimatorGraphBuilder::EndSubMachine() {
  if (_openSubMachines.empty()) Misuse("EndSubMachine without an open SubMachine");
  _openSubMachines.pop_back();
  return *this;
}

AnimatorGraphBuilder& AnimatorGraphBuilder::State(std::string name, float length) {
  AnimatorState state;
  state.name = std::move(name);
  state.length = length;
  auto& states = CurrentStates();
  states.push_back(std::move(state));
  // A copy of the whole index path is kept, so the state can still be found after vectors have
  // grown or its sub-machine was closed.
  _lastState = StateLocation{_graph.layers.size() - 1, _openSubMachines, states.size() - 1};
  return *this;
}

// Adds the state through the other overload, then removes the length that one set, leaving the
// clip without an explicit length beside it.
AnimatorGraphBuilder& AnimatorGraphBuilder::State(std::string name,
                                                  std::shared_ptr<const AnimationClip> clip) {
  State(std::move(name));
  LastState().length.reset();
  LastState().clip = std::move(clip);
  return *this;
}

// Walks the stored location again on each call, so the reference is current but should not be kept
// across a call that adds states.
AnimatorState& AnimatorGraphBuilder::LastState() {
  if (!_lastState) Misuse("add a State first");
  AnimatorLayer& layer = _graph.layers[_lastState->layer];
  AnimatorSubMachine* sub = SubMachineAt(layer, _lastState->subMachines);
  return (sub != nullptr ? sub->states : layer.states)[_lastState->index];
}

AnimatorGraphBuilder& AnimatorGraphBuilder::Loop(bool loop) {
  LastState().loop = loop;
  return *this;
}

AnimatorGraphBuilder& AnimatorGraphBuilder::Speed(float speed) {
  LastState().speed = speed;
  return *this;
}

AnimatorGraphBuilder& AnimatorGraphBuilder::SpeedParam(std::string parameter) {
  LastState().speedParam = std::move(parameter);
  return *this;
}

AnimatorGraphBuilder& AnimatorGraphBuilder::CycleOffset(float normalizedTime) {
  LastState().cycleOffset = normalizedTime;
  return *this;
}

AnimatorGraphBuilder& AnimatorGraphBuilder::CycleOffsetParam(std::string parameter) {
  LastState().cycleOffsetParam = std::move(parameter);
  return *this;
}

AnimatorGraphBuilder& AnimatorGraphBuilder::Tag(std::string tag) {
  LastState().tag = std::move(tag);
  return *this;
}

// Only the address is stored, so the type info must outlive the builder and the graphs built from
// it.
AnimatorGraphBuilder& AnimatorGraphBuilder::Behaviour(const TypeInfo& type) {
  LastState().behaviours.push_back(&type);
  return *this;
}

AnimatorGraphBuilder& AnimatorGraphBuilder::Transition(std::string from, std::string to) {
  // An empty source is how the pending list marks an any-state transition, so it can't be accepted
  // here.
  if (from.empty()) Misuse("a Transition needs a source state");
  CurrentLayer();  // a transition belongs to a layer
  AnimatorTransition transition;
  transition.to = std::move(to);
  // The layer is recorded now, and Build looks for the source path in that layer only.
  _transitions.push_back({_graph.layers.size() - 1, std::move(from), std::move(transition)});
  return *this;
}

AnimatorGraphBuilder& AnimatorGraphBuilder::AnyState(std::string to) {
  CurrentLayer();
  AnimatorTransition transition;
  transition.to = std::move(to);
  _transitions.push_back({_graph.layers.size() - 1, std::string(), std::move(transition)});
  return *this;
}

// Setters reach the latest entry of either kind, whether it came from Transition or AnyState.
AnimatorTransition& AnimatorGraphBuilder::LastTransition() {
  if (_transitions.empty()) Misuse("add a Transition or AnyState first");
  return _transitions.back().transition;
}

// Adds to the conditions already there; the evaluation requires all of them to hold.
AnimatorGraphBuilder& AnimatorGraphBuilder::Condition(std::string parameter, ConditionMode mode,
                                                      float threshold) {
  LastTransition().conditions.push_back(AnimatorCondition{std::move(parameter), mode, threshold});
  return *this;
}

// The flag tests don't read the threshold, so zero is only a filler here and in IfNot.
AnimatorGraphBuilder& AnimatorGraphBuilder::If(std::string parameter) {
  return Condition(std::move(parameter), ConditionMode::If, 0.0f);
}
AnimatorGraphBuilder& AnimatorGraphBuilder::IfNot(std::string parameter) {
  return Condition(std::move(parameter), ConditionMode::IfNot, 0.0f);
}
AnimatorGraphBuilder& AnimatorGraphBuilder::Greater(std::string parameter, float threshold) {
  return Condition(std::move(parameter), ConditionMode::Greater, threshold);
}
AnimatorGraphBuilder& AnimatorGraphBuilder::Less(std::string parameter, float threshold) {
  return Condition(std::move(parameter), ConditionMode::Less, threshold);
}
// Conditions store their threshold as a float, so the whole number is converted here; the
// evaluation rounds it back for Int parameters.
AnimatorGraphBuilder& AnimatorGraphBuilder::Equals(std::string parameter, int value) {
  return Condition(std::move(parameter), ConditionMode::Equals, static_cast<float>(value));
}
AnimatorGraphBuilder& AnimatorGraphBuilder::NotEqual(std::string parameter, int value) {
  return Condition(std::move(parameter), ConditionMode::NotEqual, static_cast<float>(value));
}

// Counted in lengths of the source state: 0.5 is halfway through, whatever its length in seconds.
AnimatorGraphBuilder& AnimatorGraphBuilder::ExitTime(float normalizedTime) {
  LastTransition().hasExitTime = true;
  LastTransition().exitTime = normalizedTime;
  return *this;
}

// In seconds, unlike the exit time. Zero makes the evaluation switch states at once without
// blending.
AnimatorGraphBuilder& AnimatorGraphBuilder::Duration(float seconds) {
  LastTransition().duration = seconds;
  return *this;
}

// The evaluation consults this for any-state transitions only; a state's own transition may target
// itself regardless.
AnimatorGraphBuilder& AnimatorGraphBuilder::CanTransitionToSelf(bool can) {
  LastTransition().canTransitionToSelf = can;
  return *this;
}

// The builder is left unchanged, so it can be extended and built again without affecting graphs it
// returned earlier.
std::shared_ptr<const AnimatorGraph> AnimatorGraphBuilder::Build() {
  AnimatorGraph graph = _graph;

  // Parameters named only by conditions are declared by the kind of their first condition.
  for (const PendingTransition& pending : _transitions) {
    for (const AnimatorCondition& condition : pending.transition.conditions) {
      // The search includes parameters added earlier in this loop. If x is first used with Greater
      // it becomes a Float, and a later Equals on x does not change that.
      const bool declared =
          std::any_of(graph.parameters.begin(), graph.parameters.end(),
                      [&](const AnimatorParameter& p) { return p.name == condition.parameter; });
      if (declared) continue;
      // If and IfNot leave the kind at Bool, so a parameter meant as a Trigger has to be declared
      // explicitly.
      AnimatorParameter parameter{condition.parameter, AnimatorParameterType::Bool};
      if (condition.mode == ConditionMode::Greater || condition.mode == ConditionMode::Less) {
        parameter.type = AnimatorParameterType::Float;
      } else if (condition.mode == ConditionMode::Equals ||
                 condition.mode == ConditionMode::NotEqual) {
        parameter.type = AnimatorParameterType::Int;
      }
      graph.parameters.push_back(std::move(parameter));
    }
  }

  // Transitions go to their source state, found by its path below the layer.
  for (const PendingTransition& pending : _transitions) {
    AnimatorLayer& layer = graph.layers[pending.layer];
    if (pending.from.empty()) {
      layer.anyStateTransitions.push_back(pending.transition);
      continue;
    }
    AnimatorState* source = nullptr;
    std::string_view rest = pending.from;
    std::vector<AnimatorState>* states = &layer.states;
    std::vector<AnimatorSubMachine>* subs = &layer.subMachines;
    // Follows the dotted path one part at a time. For "A.B.Run" it enters sub-machine A, then B
    // inside it, and finally looks for the state Run there. A part that isn't found ends the loop
    // with no source, which is reported below.
    while (source == nullptr) {
      const std::size_t dot = rest.find('.');
      const std::string_view head = rest.substr(0, dot);
      // Without a further dot this is the last part, so it must name a state rather than a
      // sub-machine.
      if (dot == std::string_view::npos) {
        auto found = std::find_if(states->begin(), states->end(),
                                  [head](const AnimatorState& s) { return s.name == head; });
        if (found == states->end()) break;
        source = &*found;
      } else {
        auto found = std::find_if(subs->begin(), subs->end(),
                                  [head](const AnimatorSubMachine& s) { return s.name == head; });
        if (found == subs->end()) break;
        states = &found->states;
        subs = &found->subMachines;
        rest = rest.substr(dot + 1);
      }
    }
    if (source == nullptr) {
      Misuse("transition source '" + pending.from + "' is not a state of layer '" + layer.name +
             "'");
    }
    // Appended in the order of the calls, so transitions from one source keep their relative
    // order.
    source->transitions.push_back(pending.transition);
  }

  auto built = std::make_shared<const AnimatorGraph>(std::move(graph));
  // Runs after implied parameters and transitions are in place, so both are part of what is
  // validated. An unnamed graph is reported under the builder's name.
  ValidateAnimatorGraph(*built, _graph.name.empty() ? "AnimatorGraphBuilder" : _graph.name);
  return built;
}

AnimationClipBuilder::AnimationClipBuilder(std::string name, float length) {
  _clip.name = std::move(name);
  _clip.length = length;
}

AnimationClipBuilder& AnimationClipBuilder::Loop(bool loop) {
  _clip.loop = loop;
  return *this;
}

// Events may be added in any order, since Build sorts them by time.
AnimationClipBuilder& AnimationClipBuilder::Event(float time, std::string function,
                                                  MessageArgument argument) {
  _clip.events.push_back(ClipEvent{time, std::move(function), std::move(argument)});
  return *this;
}

AnimationClipBuilder& AnimationClipBuilder::Curve(std::string path, std::string property,
                                                  KeyInterpolation interpolation,
                                                  std::vector<Keyframe> keys) {
  _clip.curves.push_back(
      PropertyCurve{std::move(path), std::move(property), interpolation, std::move(keys)});
  return *this;
}

// Sorts a copy, leaving the builder free for further calls. The sort is stable, so events at the
// same time keep the order in which they were added.
std::shared_ptr<const AnimationClip> AnimationClipBuilder::Build() {
  AnimationClip clip = _clip;
  std::stable_sort(clip.events.begin(), clip.events.end(),
                   [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
  // Keys are put in time order for each curve separately, and keys with equal times keep their
  // given order.
  for (PropertyCurve& curve : clip.curves) {
    std::stable_sort(curve.keys.begin(), curve.keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  }
  return std::make_shared<const AnimationClip>(std::move(clip));
}

}  // namespace engine
