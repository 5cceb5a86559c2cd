#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"

namespace engine {

class TypeInfo;

enum class AnimatorParameterType : unsigned char { Bool, Int, Float, Trigger };

std::string_view ToString(AnimatorParameterType type);

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  // The value a fresh or rebound animator starts with; the member of the parameter's type counts.
  bool defaultBool = false;  // Bool and Trigger
  int defaultInt = 0;
  float defaultFloat = 0.0f;
};

enum class ConditionMode : unsigned char {
  If,        // bool or trigger set
  IfNot,     // bool or trigger clear
  Greater,   // int or float above the threshold
  Less,      // int or float below the threshold
  Equals,    // int (or float) equal to the threshold
  NotEqual,  // int (or float) different from the threshold
};

std::string_view ToString(ConditionMode mode);

struct AnimatorCondition {
  std::string parameter;
  ConditionMode mode = ConditionMode::If;
  float threshold = 0.0f;
};

// A transition fires when every condition holds and, with `hasExitTime`, once the source state's
// normalized time has reached `exitTime` (on a looping state: each time it passes exitTime + k).
// `to` is the target's path below its layer: "Idle", or "Jumps.High" inside a sub-machine.
struct AnimatorTransition {
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;  // normalized
  float duration = 0.0f;  // seconds; 0 switches at once
  // Any-state transitions only: whether one may restart the state it leads to.
  bool canTransitionToSelf = false;
};

struct AnimatorState {
  std::string name;
  // With a clip the state lasts the clip's length; otherwise `length`, or one second.
  std::shared_ptr<const AnimationClip> clip;
  std::optional<float> length;
  float speed = 1.0f;
  std::string speedParam;        // float parameter multiplying the speed; empty for none
  float cycleOffset = 0.0f;      // normalized time the state starts at
  std::string cycleOffsetParam;  // float parameter replacing cycleOffset; empty for none
  std::optional<bool> loop;      // unset: the clip's loop flag (false without a clip)
  std::string tag;
  // Registered types deriving from StateBehaviour; each animator makes one of each per state.
  std::vector<const TypeInfo*> behaviours;
  std::vector<AnimatorTransition> transitions;  // tested in list order
};

// A named group of states; its name joins the states' full paths ("Base Layer.Jumps.High").
struct AnimatorSubMachine {
  std::string name;
  std::vector<AnimatorState> states;
  std::vector<AnimatorSubMachine> subMachines;
};

struct AnimatorLayer {
  std::string name;
  float weight = 1.0f;
  std::string defaultState;  // path below the layer; empty for the first state
  std::vector<AnimatorState> states;
  std::vector<AnimatorSubMachine> subMachines;
  std::vector<AnimatorTransition> anyStateTransitions;  // tested before the state's own
};

// An animator controller: parameters and layers. Made by the JSON reader or by
// AnimatorGraphBuilder, and shared (read-only) by every animator that plays it.
struct AnimatorGraph {
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;
};

// Throws AnimationError, naming `where`, when the graph cannot be played: duplicate names, an
// unknown default or target state, a condition or speed parameter that is missing or of the
// wrong type, a behaviour type that does not derive from StateBehaviour.
void ValidateAnimatorGraph(const AnimatorGraph& graph, std::string_view where);

}  // namespace engine
