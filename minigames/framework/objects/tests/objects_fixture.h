#pragma once

// Pieces made as content makes them, asleep until their components are in place, and a graph
// with the "Visible" bool and the "Hidden" and "Visible" states the animated pieces expect.

#include <memory>
#include <string>

#include "engine/animation/animator.h"
#include "engine/animation/animator_graph_builder.h"
#include "engine/core/scene_object.h"
#include "engine/physics2d/box_collider2d.h"
#include "minigames/framework/objects/objects_types.h"
#include "minigames/testing/minigames_test_engine.h"

namespace TuffinWickley::Minigames::testing {

class ObjectsTest : public MinigamesTestEngine<RegisterFrameworkObjectsTypes> {
 protected:
  // A piece of type T with a 1 x 1 box collider and a child "Group", initialized.
  template <class T>
  T& Piece(bool usingAnimator, bool initialVisible = false, bool invert = false) {
    engine::SceneObject& object = engine::SceneObject::Create("Piece");
    object.SetActive(false);
    object.AddComponent<engine::BoxCollider2D>();
    engine::SceneObject& group = engine::SceneObject::Create("Group");
    group.transform().SetParent(&object.transform(), false);
    if (usingAnimator) object.AddComponent<engine::Animator>().SetGraph(VisibilityGraph());
    T& piece = object.AddComponent<T>();
    piece.SetUsingAnimator(usingAnimator);
    piece.SetInitialVisible(initialVisible);
    if constexpr (requires { piece.SetInvertColliderEnableState(invert); }) {
      piece.SetInvertColliderEnableState(invert);
    }
    object.SetActive(true);
    piece.Initialize();
    return piece;
  }

  // "Hidden" (the default) and "Visible", switched by the bool "Visible" at once; "Cut" leads
  // from either to "Idle" after a quarter of a second.
  static std::shared_ptr<const engine::AnimatorGraph> VisibilityGraph() {
    return engine::AnimatorGraphBuilder()
        .Bool("Visible")
        .Trigger("Cut")
        .Int("Mood")
        .Float("Speed")
        .Layer("Base Layer")
        .State("Hidden")
        .Loop()
        .State("Visible")
        .Loop()
        .State("Cutting", 0.25f)
        .State("Idle")
        .Loop()
        .Transition("Hidden", "Visible")
        .If("Visible")
        .Transition("Visible", "Hidden")
        .IfNot("Visible")
        .AnyState("Cutting")
        .If("Cut")
        .Transition("Cutting", "Idle")
        .ExitTime(1.0f)
        .Build();
  }

  static bool IsIn(engine::Animator& animator, const std::string& state) {
    return animator.GetCurrentStateInfo(0).IsName(state);
  }
};

}  // namespace TuffinWickley::Minigames::testing
