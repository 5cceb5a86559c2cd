#pragma once

#include <memory>
#include <string>

#include "engine/animation/animator.h"
#include "engine/animation/animator_graph_builder.h"
#include "engine/core/scene_object.h"
#include "framework/async/testing/async_test.h"

namespace Zarn::Core::testing {

// An engine with the promise runtime, and a character whose animator has the parameters and
// states the scene components drive by their default names.
class SceneComponentsTest : public Asyncs::testing::AsyncEngineTest {
 protected:
  static std::shared_ptr<const engine::AnimatorGraph> CharacterGraph() {
    return engine::AnimatorGraphBuilder()
        .Float("IdleCycleOffset")
        .Bool("Visible")
        .Int("StateIndex")
        .Trigger("Run")
        .Layer("Base Layer")
        .State("Hidden")
        .Loop()
        .State("Visible")
        .Loop()
        .State("Run", 0.1f)
        .State("Zero")
        .Loop()
        .State("One")
        .Loop()
        .Transition("Hidden", "Visible")
        .If("Visible")
        .Transition("Visible", "Hidden")
        .IfNot("Visible")
        .Transition("Hidden", "Run")
        .If("Run")
        .Transition("Run", "Hidden")
        .ExitTime(1.0f)
        .Build();
  }

  // An inactive object with an animator, so components added to it wake when it is activated.
  engine::SceneObject& Character(const std::string& name = "character") {
    engine::SceneObject& object = engine::SceneObject::Create(name);
    object.SetActive(false);
    object.AddComponent<engine::Animator>().SetGraph(CharacterGraph());
    return object;
  }

  static engine::Animator& AnimatorOf(const engine::SceneObject& object) {
    return *object.GetComponent<engine::Animator>();
  }
  static std::string CurrentState(const engine::SceneObject& object) {
    const engine::Animator& animator = AnimatorOf(object);
    for (const char* name : {"Hidden", "Visible", "Run", "Zero", "One"}) {
      if (animator.GetCurrentStateInfo(0).IsName(name)) return name;
    }
    return "?";
  }
};

}  // namespace Zarn::Core::testing
