/*
 * Resets an animator's runtime from its compiled graph, makes the behaviour instances and
 * describes a playing state. The parameter, layer and behaviour lists follow the compiled graph's
 * order, so its indices work on them directly. Rebind fills the parameters before the layers,
 * because a default state's cycle offset may be read from one.
 */
#include "animator_runtime.h"

#include <utility>

#include "engine/animation/animator_hash.h"
#include "engine/reflect/type_info.h"

namespace engine::detail {

void AnimatorRuntime::Rebind() {
  // Raised even when no graph is left, so a running evaluation notices that too.
  ++generation;
  parameters.clear();
  layers.clear();
  if (compiled == nullptr) return;

  for (const AnimatorParameter& parameter : compiled->parameters()) {
    ParameterValue value;
    // A Trigger starts unset whatever default was read for it.
    value.flag = parameter.type == AnimatorParameterType::Bool ? parameter.defaultBool : false;
    value.integer = parameter.defaultInt;
    value.number = parameter.defaultFloat;
    parameters.push_back(value);
  }
  for (const CompiledLayer& layer : compiled->layers) {
    LayerRuntime runtime;
    if (layer.defaultState >= 0) {
      runtime.current =
          StartState(layer.defaultState,
                     CycleOffsetOf(layer.states[static_cast<std::size_t>(layer.defaultState)]));
    }
    layers.push_back(runtime);
  }
}

void AnimatorRuntime::CreateBehaviours() {
  if (evaluating) {
    retired.push_back(std::move(behaviours));
  }
  // A moved-from vector has no guaranteed content, so it is cleared in both cases.
  behaviours.clear();
  if (compiled == nullptr) return;
  for (const CompiledLayer& layer : compiled->layers) {
    auto& perState = behaviours.emplace_back();
    for (const CompiledState& state : layer.states) {
      // Added even for a state without behaviours, to keep the state indices aligned.
      auto& instances = perState.emplace_back();
      for (const TypeInfo* type : state.data->behaviours) {
        instances.push_back(type->CreateAs<StateBehaviour>());
      }
    }
  }
}

// True the first time a key is seen, false afterwards.
bool AnimatorRuntime::WarnOnce(std::string key) { return warned.insert(std::move(key)).second; }

float AnimatorRuntime::SpeedOf(const CompiledState& state) const {
  // A negative index means no parameter. Speed 2 with a parameter at 0.5 gives 1.
  const float multiplier =
      state.speedParam >= 0 ? parameters[static_cast<std::size_t>(state.speedParam)].number : 1.0f;
  return state.speed * multiplier;
}

float AnimatorRuntime::CycleOffsetOf(const CompiledState& state) const {
  return state.cycleOffsetParam >= 0
             ? parameters[static_cast<std::size_t>(state.cycleOffsetParam)].number
             : state.cycleOffset;
}

AnimatorStateInfo AnimatorRuntime::StateInfo(int layer, const PlayingState& playing) const {
  AnimatorStateInfo info;
  // Without a graph or a state, the caller gets a default-built info.
  if (compiled == nullptr || playing.state < 0) return info;
  const CompiledState& state = StateOf(layer, playing);
  info.fullPathHash = state.fullPathHash;
  info.shortNameHash = state.shortNameHash;
  info.tagHash = state.tagHash;
  info.normalizedTime = static_cast<float>(playing.time);
  info.length = static_cast<float>(state.length);
  info.speed = SpeedOf(state);
  info.loop = state.loop;
  return info;
}

}  // namespace engine::detail

namespace engine {

bool AnimatorStateInfo::IsName(std::string_view name) const {
  const int hash = AnimatorStringToHash(name);
  return hash == fullPathHash || hash == shortNameHash;
}

bool AnimatorStateInfo::IsTag(std::string_view tag) const {
  return AnimatorStringToHash(tag) == tagHash;
}

void StateBehaviour::OnStateEnter(Animator&, const AnimatorStateInfo&, int) {}
void StateBehaviour::OnStateExit(Animator&, const AnimatorStateInfo&, int) {}

}  // namespace engine
