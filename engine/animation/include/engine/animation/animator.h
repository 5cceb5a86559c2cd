#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>

#include "engine/animation/animator_controller.h"
#include "engine/animation/animator_graph.h"
#include "engine/animation/animator_hash.h"
#include "engine/animation/animator_state_info.h"
#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/core/stable_list.h"
#include "engine/reflect/type_builder.h"

namespace engine {

class TypeRegistry;

namespace detail {
struct AnimatorRuntime;
class AnimatorEvaluation;
class AnimatorSystem;
struct AnimatorSystemState;
}  // namespace detail
namespace testing {
class AnimatorView;
}

enum class AnimatorUpdateMode : std::uint8_t {
  Normal,        // the frame's scaled delta time
  UnscaledTime,  // the frame's unscaled delta time: plays on while the game is paused
};

// Plays an AnimatorGraph on its scene object. The engine evaluates every live animator once a
// frame in the Animation phase; Update(dt) evaluates by hand. One evaluation:
//   1. a pending Play is applied (Play never acts inside the call);
//   2. time advances by dt x speed x state speed x speed parameter, and clip events whose time
//      was passed are sent to the object's components;
//   3. the clips' curves are applied;
//   4. any-state transitions, then the current state's, are tested; the first that holds fires
//      and consumes the triggers it tested;
//   5. a transition of duration 0 switches at once, a longer one keeps the source current until
//      it has run its duration;
//   6. state behaviours hear enter and exit at the switches.
//
// Disabling (or deactivating the object) resets the animator to its default states and
// parameters unless keepStateOnDisable is set; then state and parameters stay and time stands
// still until it is enabled again.
class Animator : public Behaviour {
  ENGINE_COMPONENT(Animator, "Engine.Animator");

 public:
  // Play's "keep the time": a state already playing goes on, another one starts at its offset.
  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

  Animator();
  // The same controller and settings, with fresh state and parameters.
  Animator(const Animator& other);
  ~Animator() override;

  static int StringToHash(std::string_view name) { return AnimatorStringToHash(name); }

  // The registry animation events are dispatched through (types of the object's components):
  // the engine's program-wide registry (ProgramTypes); without one, events reach nobody.
  static const TypeRegistry* typeRegistry();

  static void Describe(TypeBuilder<Animator>& b);

  const std::shared_ptr<const AnimatorGraph>& graph() const { return _graph; }
  // The controller content named (its "controller" field), whose graph the animator was given
  // when it was read; none for an animator given its graph by code.
  const Ref<AnimatorController>& controller() const { return _controller; }
  // Validates the graph (AnimationError) and binds it: default states, default parameters.
  void SetGraph(std::shared_ptr<const AnimatorGraph> graph);

  // Parameters by name or by id (StringToHash of the name). A name the controller does not
  // have, or one of another type, logs a warning once per name and is otherwise ignored.
  void SetBool(std::string_view name, bool value);
  void SetBool(int id, bool value);
  bool GetBool(std::string_view name) const;
  bool GetBool(int id) const;
  void SetInteger(std::string_view name, int value);
  void SetInteger(int id, int value);
  int GetInteger(std::string_view name) const;
  int GetInteger(int id) const;
  void SetFloat(std::string_view name, float value);
  void SetFloat(int id, float value);
  float GetFloat(std::string_view name) const;
  float GetFloat(int id) const;
  // A trigger stays set until a transition that tests it fires, or until it is reset.
  void SetTrigger(std::string_view name);
  void SetTrigger(int id);
  void ResetTrigger(std::string_view name);
  void ResetTrigger(int id);

  // Jumps to a state (by short name or full path, or by either hash) at the next evaluation;
  // call Update(0) to apply it now. layer -1 takes the first layer that has the state. A
  // transition in progress is dropped. With kKeepTime a state that is already current goes on,
  // otherwise the state starts at `normalizedTime`.
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
  void Play(int stateHash, int layer = -1, float normalizedTime = kKeepTime);

  // Evaluates once by `deltaTime` seconds (also while disabled).
  void Update(float deltaTime);
  // Back to the default states and parameters, as a freshly bound animator.
  void Reset();

  // A layer outside [0, layerCount) reports an empty state (all zeros).
  AnimatorStateInfo GetCurrentStateInfo(int layer) const;
  // The target of the transition in progress; empty when there is none.
  AnimatorStateInfo GetNextStateInfo(int layer) const;
  bool IsInTransition(int layer) const;
  // Whether the layer has a state with that full-path or short-name hash.
  bool HasState(int layer, int stateHash) const;

  int layerCount() const;
  float speed() const { return _speed; }
  void SetSpeed(float speed) { _speed = speed; }
  AnimatorUpdateMode updateMode() const { return _updateMode; }
  void SetUpdateMode(AnimatorUpdateMode mode) { _updateMode = mode; }
  bool keepStateOnDisable() const { return _keepStateOnDisable; }
  void SetKeepStateOnDisable(bool keep) { _keepStateOnDisable = keep; }

 private:
  friend class detail::AnimatorEvaluation;
  friend class detail::AnimatorSystem;
  friend class testing::AnimatorView;

  void OnEnable();
  void OnDisable();
  void OnDestroy();

  void Bind();
  // After content set the fields: the named controller's graph is played.
  void TakeController();
  void QueuePlay(int stateHash, int layer, float normalizedTime, std::string_view shownName);
  // Index of a parameter of `type`, or -1 after the once-per-name warning.
  int ParameterIndex(std::string_view name, AnimatorParameterType type) const;
  int ParameterIndex(int id, AnimatorParameterType type) const;
  int CheckedParameter(int index, std::string_view shownName, AnimatorParameterType type) const;

  Ref<AnimatorController> _controller;
  std::shared_ptr<const AnimatorGraph> _graph;
  std::unique_ptr<detail::AnimatorRuntime> _runtime;
  float _speed = 1.0f;
  AnimatorUpdateMode _updateMode = AnimatorUpdateMode::Normal;
  bool _keepStateOnDisable = false;
  StableListTicket _systemTicket;  // while the animation phase evaluates it
};

// Registers the animation module's types (Engine.Animator, Engine.StateBehaviour).
void RegisterEngineAnimationTypes(TypeRegistry& registry);

}  // namespace engine
