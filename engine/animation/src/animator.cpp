#include "engine/animation/animator.h"

#include <string>
#include <utility>

#include "animator_evaluation.h"
#include "animator_runtime.h"
#include "animator_system.h"
#include "engine/animation/state_behaviour.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/reflect/program_types.h"
#include "engine/reflect/type_registry.h"

namespace engine {

Animator::Animator() : _runtime(std::make_unique<detail::AnimatorRuntime>()) {}

Animator::Animator(const Animator& other)
    : Behaviour(other),
      _controller(other._controller),
      _graph(other._graph),
      _runtime(std::make_unique<detail::AnimatorRuntime>()),
      _speed(other._speed),
      _updateMode(other._updateMode),
      _keepStateOnDisable(other._keepStateOnDisable) {
  _runtime->compiled = other._runtime->compiled;
  _runtime->CreateBehaviours();
  _runtime->Rebind();
}

Animator::~Animator() { detail::AnimatorSystem::Remove(*this); }

const TypeRegistry* Animator::typeRegistry() { return ProgramTypes::Find(); }

void Animator::Describe(TypeBuilder<Animator>& b) {
  b.name("Engine.Animator")
      .field("speed", &Animator::_speed)
      .field("updateMode", &Animator::_updateMode)
      .field("keepStateOnDisable", &Animator::_keepStateOnDisable)
      .field("controller", &Animator::_controller)
      .onAfterDeserialize(&Animator::TakeController);
}

void Animator::TakeController() {
  const AnimatorController* controller = _controller.get();
  if (controller != nullptr && controller->graph() != _graph) SetGraph(controller->graph());
}

void Animator::SetGraph(std::shared_ptr<const AnimatorGraph> graph) {
  std::shared_ptr<const detail::CompiledGraph> compiled;
  if (graph != nullptr) {
    const std::string where = graph->name.empty() ? std::string("animator controller")
                                                  : "animator controller '" + graph->name + "'";
    compiled = detail::CompiledGraph::Compile(graph, where);  // throws before anything changes
  }
  _graph = std::move(graph);
  _runtime->compiled = std::move(compiled);
  _runtime->CreateBehaviours();
  _runtime->Rebind();
}

void Animator::Reset() { _runtime->Rebind(); }

void Animator::Update(float deltaTime) { detail::AnimatorEvaluation::Run(*this, deltaTime); }

void Animator::OnEnable() { detail::AnimatorSystem::Add(*this); }

void Animator::OnDisable() {
  detail::AnimatorSystem::Remove(*this);
  if (!_keepStateOnDisable) _runtime->Rebind();
}

void Animator::OnDestroy() { detail::AnimatorSystem::Remove(*this); }

int Animator::layerCount() const {
  return _runtime->compiled != nullptr ? static_cast<int>(_runtime->compiled->layers.size()) : 0;
}

// ---- parameters ----

int Animator::CheckedParameter(int index, std::string_view shownName,
                               AnimatorParameterType type) const {
  if (index < 0) {
    if (_runtime->WarnOnce("parameter:" + std::string(shownName))) {
      Log::Warning("Animator parameter '" + std::string(shownName) + "' not found");
    }
    return -1;
  }
  const AnimatorParameter& parameter =
      _runtime->compiled->parameters()[static_cast<std::size_t>(index)];
  if (parameter.type != type) {
    if (_runtime->WarnOnce("type:" + parameter.name + ":" + std::string(ToString(type)))) {
      Log::Warning("Animator parameter '" + parameter.name + "' is a " +
                   std::string(ToString(parameter.type)) + ", not a " +
                   std::string(ToString(type)));
    }
    return -1;
  }
  return index;
}

int Animator::ParameterIndex(std::string_view name, AnimatorParameterType type) const {
  int index = -1;
  if (_runtime->compiled != nullptr) {
    auto found = _runtime->compiled->parameterByName.find(name);
    if (found != _runtime->compiled->parameterByName.end()) index = found->second;
  }
  return CheckedParameter(index, name, type);
}

int Animator::ParameterIndex(int id, AnimatorParameterType type) const {
  int index = -1;
  if (_runtime->compiled != nullptr) {
    auto found = _runtime->compiled->parameterById.find(id);
    if (found != _runtime->compiled->parameterById.end()) index = found->second;
  }
  return CheckedParameter(index, std::to_string(id), type);
}

#define ENGINE_ANIMATOR_PARAMETER_ACCESS(Name, ValueType, Member, Type)                   \
  void Animator::Set##Name(std::string_view name, ValueType value) {                      \
    const int index = ParameterIndex(name, AnimatorParameterType::Type);                  \
    if (index >= 0) _runtime->parameters[static_cast<std::size_t>(index)].Member = value; \
  }                                                                                       \
  void Animator::Set##Name(int id, ValueType value) {                                     \
    const int index = ParameterIndex(id, AnimatorParameterType::Type);                    \
    if (index >= 0) _runtime->parameters[static_cast<std::size_t>(index)].Member = value; \
  }                                                                                       \
  ValueType Animator::Get##Name(std::string_view name) const {                            \
    const int index = ParameterIndex(name, AnimatorParameterType::Type);                  \
    return index >= 0 ? _runtime->parameters[static_cast<std::size_t>(index)].Member      \
                      : ValueType{};                                                      \
  }                                                                                       \
  ValueType Animator::Get##Name(int id) const {                                           \
    const int index = ParameterIndex(id, AnimatorParameterType::Type);                    \
    return index >= 0 ? _runtime->parameters[static_cast<std::size_t>(index)].Member      \
                      : ValueType{};                                                      \
  }

ENGINE_ANIMATOR_PARAMETER_ACCESS(Bool, bool, flag, Bool)
ENGINE_ANIMATOR_PARAMETER_ACCESS(Integer, int, integer, Int)
ENGINE_ANIMATOR_PARAMETER_ACCESS(Float, float, number, Float)
#undef ENGINE_ANIMATOR_PARAMETER_ACCESS

void Animator::SetTrigger(std::string_view name) {
  const int index = ParameterIndex(name, AnimatorParameterType::Trigger);
  if (index >= 0) _runtime->parameters[static_cast<std::size_t>(index)].flag = true;
}

void Animator::SetTrigger(int id) {
  const int index = ParameterIndex(id, AnimatorParameterType::Trigger);
  if (index >= 0) _runtime->parameters[static_cast<std::size_t>(index)].flag = true;
}

void Animator::ResetTrigger(std::string_view name) {
  const int index = ParameterIndex(name, AnimatorParameterType::Trigger);
  if (index >= 0) _runtime->parameters[static_cast<std::size_t>(index)].flag = false;
}

void Animator::ResetTrigger(int id) {
  const int index = ParameterIndex(id, AnimatorParameterType::Trigger);
  if (index >= 0) _runtime->parameters[static_cast<std::size_t>(index)].flag = false;
}

// ---- states ----

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  QueuePlay(StringToHash(stateName), layer, normalizedTime, stateName);
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
  QueuePlay(stateHash, layer, normalizedTime, std::to_string(stateHash));
}

void Animator::QueuePlay(int stateHash, int layer, float normalizedTime,
                         std::string_view shownName) {
  const detail::CompiledGraph* compiled = _runtime->compiled.get();
  int layerIndex = -1;
  int state = -1;
  if (compiled != nullptr) {
    const int count = static_cast<int>(compiled->layers.size());
    for (int i = layer < 0 ? 0 : layer; i < count && (layer < 0 || i == layer); ++i) {
      state = compiled->layers[static_cast<std::size_t>(i)].Find(stateHash);
      if (state >= 0) {
        layerIndex = i;
        break;
      }
    }
  }
  if (state < 0) {
    const std::string where =
        layer < 0 ? std::string("any layer") : "layer " + std::to_string(layer);
    if (_runtime->WarnOnce("state:" + std::string(shownName) + ":" + where)) {
      Log::Warning("Animator state '" + std::string(shownName) + "' not found on " + where +
                   " of '" + name() + "'");
    }
    return;
  }
  detail::LayerRuntime& pending = _runtime->layers[static_cast<std::size_t>(layerIndex)];
  pending.hasPendingPlay = true;
  pending.pendingState = state;
  pending.pendingTime = normalizedTime;
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  return _runtime->StateInfo(layer, _runtime->layers[static_cast<std::size_t>(layer)].current);
}

AnimatorStateInfo Animator::GetNextStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  const detail::LayerRuntime& runtime = _runtime->layers[static_cast<std::size_t>(layer)];
  if (!runtime.inTransition) return {};
  return _runtime->StateInfo(layer, runtime.next);
}

bool Animator::IsInTransition(int layer) const {
  if (layer < 0 || layer >= layerCount()) return false;
  return _runtime->layers[static_cast<std::size_t>(layer)].inTransition;
}

bool Animator::HasState(int layer, int stateHash) const {
  if (layer < 0 || layer >= layerCount()) return false;
  return _runtime->compiled->layers[static_cast<std::size_t>(layer)].Find(stateHash) >= 0;
}

void RegisterEngineAnimationTypes(TypeRegistry& registry) {
  registry.Register<Animator>();
  registry.Register<StateBehaviour>();
}

}  // namespace engine
