#pragma once

// Animator controllers as content (catalog type "AnimatorController"): a *.controller.json whose
// states name their *.anim.json clips as files beside it (animator_json.h has both formats). An
// animator names one in its "controller" field, {"$asset": "ui/windows/window"}, and plays its
// graph; the graph is shared, so an animator goes on playing it after the asset is unloaded.

#include <memory>
#include <string>
#include <string_view>

#include "engine/animation/animator_graph.h"
#include "engine/core/object.h"

namespace engine {

class AnimatorController final : public Object {
 public:
  AnimatorController(std::string name, std::shared_ptr<const AnimatorGraph> graph)
      : Object(std::move(name)), _graph(std::move(graph)) {}

  std::string_view typeName() const override { return "AnimatorController"; }
  const std::shared_ptr<const AnimatorGraph>& graph() const { return _graph; }

 private:
  std::shared_ptr<const AnimatorGraph> _graph;
};

// The "AnimatorController" loader (AnimationModule::Install registers it). The controller and
// each clip are outside input, held to the content limits (content_limits.h); any problem fails
// the load with a ContentError naming the file and the place.
void RegisterAnimatorControllerLoader();

}  // namespace engine
