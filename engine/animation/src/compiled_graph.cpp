/*
 * Turns an AnimatorGraph into index-based tables and throws AnimationError at the first rule the
 * graph breaks. Compile makes the output object, hands it the graph and runs a Compiler over it,
 * which fills the parameter tables first and then each layer. Within a layer the states are
 * collected recursively through the sub-machines, then transitions and the default state are
 * looked up among them, so the order of these passes matters. The compiled states point into the
 * source graph, which the result keeps alive through its shared pointer. Later lookups by hash go
 * through CompiledLayer::Find.
 */
#include "compiled_graph.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/animation/animation_error.h"
#include "engine/animation/animator_hash.h"
#include "engine/animation/state_behaviour.h"
#include "engine/reflect/type_info.h"

namespace engine {

// ResolveTransition puts this text and the condition mode's text into its message when the two do
// not fit; a value outside the enum reads "?".
std::string_view ToString(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Bool:
      return "Bool";
    case AnimatorParameterType::Int:
      return "Int";
    case AnimatorParameterType::Float:
      return "Float";
    case AnimatorParameterType::Trigger:
      return "Trigger";
  }
  return "?";
}

std::string_view ToString(ConditionMode mode) {
  switch (mode) {
    case ConditionMode::If:
      return "If";
    case ConditionMode::IfNot:
      return "IfNot";
    case ConditionMode::Greater:
      return "Greater";
    case ConditionMode::Less:
      return "Less";
    case ConditionMode::Equals:
      return "Equals";
    case ConditionMode::NotEqual:
      return "NotEqual";
  }
  return "?";
}

void ValidateAnimatorGraph(const AnimatorGraph& graph, std::string_view where) {
  // Compiling checks everything; the aliasing pointer borrows the graph without owning it.
  detail::CompiledGraph::Compile(
      std::shared_ptr<const AnimatorGraph>(std::shared_ptr<const AnimatorGraph>(), &graph), where);
}

namespace detail {

int CompiledLayer::Find(int hash) const {
  // Full paths are tried over the whole layer before any short name, so an exact path wins even
  // over an earlier state whose short name has the same hash.
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (states[i].fullPathHash == hash) return static_cast<int>(i);
  }
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (states[i].shortNameHash == hash) return static_cast<int>(i);
  }
  return -1;
}

namespace {

class Compiler {
 public:
  Compiler(CompiledGraph& out, std::string_view where) : _out(out), _where(where) {}

  void Run() {
    const AnimatorGraph& graph = *_out.graph;
    // Parameters come first because states and transitions look theirs up in parameterByName while
    // the layers compile.
    for (std::size_t i = 0; i < graph.parameters.size(); ++i) {
      const AnimatorParameter& parameter = graph.parameters[i];
      const std::string place = "parameters[" + std::to_string(i) + "]";
      if (parameter.name.empty()) Fail(place, "a parameter needs a name");
      if (!_out.parameterByName.emplace(parameter.name, static_cast<int>(i)).second) {
        Fail(place, "parameter '" + parameter.name + "' is declared twice");
      }
      _out.parameterById.emplace(AnimatorStringToHash(parameter.name), static_cast<int>(i));
    }

    std::set<std::string, std::less<>> layerNames;
    for (std::size_t i = 0; i < graph.layers.size(); ++i) {
      const AnimatorLayer& layer = graph.layers[i];
      const std::string place = "layers[" + std::to_string(i) + "]";
      if (layer.name.empty()) Fail(place, "a layer needs a name");
      if (!layerNames.insert(layer.name).second) {
        Fail(place, "layer '" + layer.name + "' is declared twice");
      }
      _out.layers.push_back(CompileLayer(layer, place));
    }
  }

 private:
  // The message reads like "where: layers[0].states[1]: a state needs a name". Being noreturn, it
  // lets callers go on below the check without an else branch.
  [[noreturn]] void Fail(const std::string& place, const std::string& problem) const {
    std::string message(_where);
    message += ": ";
    if (!place.empty()) message += place + ": ";
    message += problem;
    throw AnimationError(message);
  }

  CompiledLayer CompileLayer(const AnimatorLayer& layer, const std::string& place) {
    CompiledLayer compiled;
    compiled.name = layer.name;
    compiled.weight = layer.weight;
    // Runs parallel to compiled.states: statePlaces[s] says where state s stands in the source
    // graph, so a bad transition can be reported there after the nesting has been flattened.
    std::vector<std::string> statePlaces;
    CollectStates(compiled, statePlaces, layer.name, "", layer.states, layer.subMachines, place);

    // Transitions are resolved once every state of the layer is known.
    for (std::size_t s = 0; s < compiled.states.size(); ++s) {
      // This reference stays valid because compiled.states no longer grows; ResolveTransition only
      // reads the layer.
      CompiledState& state = compiled.states[s];
      const std::vector<AnimatorTransition>& transitions = state.data->transitions;
      for (std::size_t t = 0; t < transitions.size(); ++t) {
        state.transitions.push_back(ResolveTransition(
            compiled, transitions[t], statePlaces[s] + ".transitions[" + std::to_string(t) + "]"));
      }
    }
    for (std::size_t i = 0; i < layer.anyStateTransitions.size(); ++i) {
      compiled.anyState.push_back(
          ResolveTransition(compiled, layer.anyStateTransitions[i],
                            place + ".anyStateTransitions[" + std::to_string(i) + "]"));
    }

    if (!layer.defaultState.empty()) {
      // The default state is given as a path below the layer, such as "Jumps.High", without the
      // layer's name in front.
      compiled.defaultState = FindPath(compiled, layer.defaultState);
      if (compiled.defaultState < 0) {
        Fail(place, "default state '" + layer.defaultState + "' is not a state of the layer");
      }
    } else if (!compiled.states.empty()) {
      // With no default named, the first collected state is used: the layer's own first state, or
      // the first one found in its sub-machines if it has none itself. A layer without states
      // keeps -1.
      compiled.defaultState = 0;
    }
    return compiled;
  }

  void CollectStates(CompiledLayer& layer, std::vector<std::string>& statePlaces,
                     const std::string& layerName, const std::string& prefix,
                     const std::vector<AnimatorState>& states,
                     const std::vector<AnimatorSubMachine>& subMachines, const std::string& place) {
    for (std::size_t i = 0; i < states.size(); ++i) {
      const AnimatorState& state = states[i];
      const std::string statePlace = place + ".states[" + std::to_string(i) + "]";
      if (state.name.empty()) Fail(statePlace, "a state needs a name");
      CompiledState compiled;
      // Raw pointers into the graph, here and for the clip; CompiledGraph::graph must live as long
      // as the states do.
      compiled.data = &state;
      compiled.clip = state.clip.get();
      compiled.path = prefix + state.name;
      compiled.fullPath = layerName + "." + compiled.path;
      // Compared with each state collected so far in the layer, at whatever depth. A state
      // literally named "Jumps.High" therefore clashes with a state "High" in the sub-machine
      // "Jumps".
      if (FindPath(layer, compiled.path) >= 0) {
        Fail(statePlace, "state '" + compiled.path + "' is declared twice");
      }
      compiled.fullPathHash = AnimatorStringToHash(compiled.fullPath);
      compiled.shortNameHash = AnimatorStringToHash(state.name);
      compiled.tagHash = AnimatorStringToHash(state.tag);
      if (state.clip != nullptr && state.length.has_value()) {
        Fail(statePlace, "a state has a clip or a length, not both");
      }
      // The clip's length counts first, then the state's own, then one second. The finite test
      // below is needed as well as the sign test, since NaN is not less than zero.
      const float length = state.clip != nullptr ? state.clip->length : state.length.value_or(1.0f);
      if (!std::isfinite(length) || length < 0.0f) Fail(statePlace, "the length must be 0 or more");
      // A zero-length state (a clip that only sets a pose) counts as one second long, so its
      // normalized time and exit times still mean something.
      compiled.length = length > 0.0f ? length : 1.0;
      // A loop setting on the state overrides the clip's; without either the state does not loop.
      compiled.loop = state.loop.value_or(state.clip != nullptr && state.clip->loop);
      if (!std::isfinite(state.speed)) Fail(statePlace, "the speed must be a finite number");
      if (!std::isfinite(state.cycleOffset))
        Fail(statePlace, "the cycle offset must be a finite number");
      compiled.speed = state.speed;
      compiled.cycleOffset = state.cycleOffset;
      compiled.speedParam = FloatParameter(state.speedParam, statePlace, "speedParam");
      compiled.cycleOffsetParam =
          FloatParameter(state.cycleOffsetParam, statePlace, "cycleOffsetParam");
      // Only the types are checked here, no behaviour is created. The null test comes first
      // because the other two call through the pointer.
      for (std::size_t b = 0; b < state.behaviours.size(); ++b) {
        const TypeInfo* type = state.behaviours[b];
        if (type == nullptr || !type->IsA(typeid(StateBehaviour)) || !type->canCreate()) {
          Fail(statePlace + ".behaviours[" + std::to_string(b) + "]",
               "'" + (type != nullptr ? type->name() : std::string("?")) +
                   "' is not a state behaviour type that can be created");
        }
      }
      if (compiled.clip != nullptr) {
        // Divides by the clip's own length, not compiled.length: an event at 0.25 s in a 0.5 s
        // clip sits at 0.5. In a zero-length clip the events sit at 0, which also avoids dividing
        // by zero.
        const double clipLength = compiled.clip->length;
        for (const ClipEvent& event : compiled.clip->events) {
          compiled.eventPositions.push_back(clipLength > 0.0 ? event.time / clipLength : 0.0);
        }
      }
      // Both lists grow together, which keeps their indices matched.
      layer.states.push_back(std::move(compiled));
      statePlaces.push_back(statePlace);
    }
    for (std::size_t i = 0; i < subMachines.size(); ++i) {
      const AnimatorSubMachine& sub = subMachines[i];
      const std::string subPlace = place + ".subMachines[" + std::to_string(i) + "]";
      if (sub.name.empty()) Fail(subPlace, "a sub-machine needs a name");
      // The prefix grows with each level, so "High" inside "Jumps" gets the path "Jumps.High".
      // Recursing only after the own states are stored gives the depth-first order of the layer.
      CollectStates(layer, statePlaces, layerName, prefix + sub.name + ".", sub.states,
                    sub.subMachines, subPlace);
    }
  }

  CompiledTransition ResolveTransition(const CompiledLayer& layer,
                                       const AnimatorTransition& transition,
                                       const std::string& place) {
    CompiledTransition into;
    // The target is a path from the layer down, even between neighbours in one sub-machine: a
    // state in "Jumps" reaches its sibling as "Jumps.High", not "High".
    into.target = FindPath(layer, transition.to);
    if (into.target < 0)
      Fail(place, "target state '" + transition.to + "' is not a state of the layer");
    into.hasExitTime = transition.hasExitTime;
    into.exitTime = transition.exitTime;
    // Checked even when hasExitTime is false, so a bad value is not hidden by the switch.
    if (!std::isfinite(transition.exitTime) || transition.exitTime < 0.0f) {
      Fail(place, "the exit time must be 0 or more");
    }
    if (!std::isfinite(transition.duration) || transition.duration < 0.0f) {
      Fail(place, "the duration must be 0 or more");
    }
    into.duration = transition.duration;
    into.canTransitionToSelf = transition.canTransitionToSelf;
    for (std::size_t c = 0; c < transition.conditions.size(); ++c) {
      const AnimatorCondition& condition = transition.conditions[c];
      const std::string conditionPlace = place + ".conditions[" + std::to_string(c) + "]";
      auto found = _out.parameterByName.find(condition.parameter);
      if (found == _out.parameterByName.end()) {
        Fail(conditionPlace, "parameter '" + condition.parameter + "' is not declared");
      }
      const AnimatorParameterType type = _out.graph->parameters[found->second].type;
      const bool flag =
          type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
      // If and IfNot need a Bool or Trigger, the four comparisons an Int or Float. Greater on a
      // Bool gives flag true, so fits is false and the graph is rejected.
      const bool fits =
          (condition.mode == ConditionMode::If || condition.mode == ConditionMode::IfNot) ? flag
                                                                                          : !flag;
      if (!fits) {
        Fail(conditionPlace, std::string("mode ") + std::string(ToString(condition.mode)) +
                                 " does not apply to the " + std::string(ToString(type)) +
                                 " parameter '" + condition.parameter + "'");
      }
      // The parameter is stored by index, with its type beside it, so reading a condition needs no
      // lookup by name.
      into.conditions.push_back({found->second, type, condition.mode, condition.threshold});
    }
    return into;
  }

  int FloatParameter(const std::string& name, const std::string& place, const char* key) const {
    // An empty name means no parameter is attached, which is -1 and not an error. A name that is
    // given must belong to a declared Float; `key` only names the setting in the message.
    if (name.empty()) return -1;
    auto found = _out.parameterByName.find(name);
    if (found == _out.parameterByName.end() ||
        _out.graph->parameters[found->second].type != AnimatorParameterType::Float) {
      Fail(place, std::string(key) + " '" + name + "' is not a Float parameter");
    }
    return found->second;
  }

  // Compares whole paths, case included, and returns -1 for no match; callers decide whether that
  // is an error.
  static int FindPath(const CompiledLayer& layer, std::string_view path) {
    for (std::size_t i = 0; i < layer.states.size(); ++i) {
      if (layer.states[i].path == path) return static_cast<int>(i);
    }
    return -1;
  }

  CompiledGraph& _out;
  std::string_view _where;
};

}  // namespace

std::shared_ptr<const CompiledGraph> CompiledGraph::Compile(
    std::shared_ptr<const AnimatorGraph> graph, std::string_view where) {
  if (graph == nullptr) throw AnimationError(std::string(where) + ": no graph");
  auto compiled = std::make_shared<CompiledGraph>();
  compiled->graph = std::move(graph);
  // If this throws, the half-filled object is released with the local pointer. On success it is
  // handed out as const, so it does not change through the returned pointer.
  Compiler(*compiled, where).Run();
  return compiled;
}

}  // namespace detail
}  // namespace engine
