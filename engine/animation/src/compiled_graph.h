#pragma once

// The playable form of an AnimatorGraph: states flattened per layer with their hashes, and
// transitions and parameters resolved to indices. Built (and so validated) once per SetGraph.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/animation/animator_graph.h"

namespace engine::detail {

struct CompiledCondition {
  int parameter = -1;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  ConditionMode mode = ConditionMode::If;
  float threshold = 0.0f;
};

struct CompiledTransition {
  int target = -1;
  std::vector<CompiledCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;
  float duration = 0.0f;
  bool canTransitionToSelf = false;
};

struct CompiledState {
  const AnimatorState* data = nullptr;
  const AnimationClip* clip = nullptr;  // may be null
  std::string path;                     // below the layer: "Jumps.High"
  std::string fullPath;                 // "Base Layer.Jumps.High"
  int fullPathHash = 0;
  int shortNameHash = 0;
  int tagHash = 0;
  double length = 1.0;  // seconds, always positive
  bool loop = false;
  float speed = 1.0f;
  float cycleOffset = 0.0f;
  int speedParam = -1;
  int cycleOffsetParam = -1;
  std::vector<CompiledTransition> transitions;
  // Clip events as fractions of the state's length, in time order (parallel to clip->events).
  std::vector<double> eventPositions;

  const std::string& name() const { return data->name; }
};

struct CompiledLayer {
  std::string name;
  float weight = 1.0f;
  int defaultState = -1;
  // The layer's own states first, then each sub-machine's, depth first.
  std::vector<CompiledState> states;
  std::vector<CompiledTransition> anyState;

  // A state whose full-path hash matches, else the first whose short-name hash does; -1.
  int Find(int hash) const;
};

struct CompiledGraph {
  std::shared_ptr<const AnimatorGraph> graph;
  std::vector<CompiledLayer> layers;
  std::map<std::string, int, std::less<>> parameterByName;
  std::unordered_map<int, int> parameterById;

  const std::vector<AnimatorParameter>& parameters() const { return graph->parameters; }

  // Throws AnimationError naming `where`.
  static std::shared_ptr<const CompiledGraph> Compile(std::shared_ptr<const AnimatorGraph> graph,
                                                      std::string_view where);
};

}  // namespace engine::detail
