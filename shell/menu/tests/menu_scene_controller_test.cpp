/*
 * Checks the two halves of the menu separately on a test engine: gathering views from a small
 * hierarchy, and moving an animator to another state through a view's trigger. The first test
 * calls the sections controller directly, so no scene controller takes part.
 */
#include <gtest/gtest.h>

#include "engine/animation/animator_graph_builder.h"
#include "engine/core/scene_object.h"
#include "shell/menu/game_section_view.h"
#include "shell/menu/menu_scene_controller.h"
#include "shell/testing/shell_test_engine.h"

namespace TuffinWickley::Menu::Sources::testing {
namespace {

class MenuSceneControllerTest : public Shell::testing::ShellTestEngine {};

TEST_F(MenuSceneControllerTest, InitializingTheMenuGathersEverySectionViewHiddenOnesToo) {
  engine::SceneObject& sections = engine::SceneObject::Create("Sections");
  auto& controller = sections.AddComponent<GameSectionsController>();
  for (const char* name : {"Alphabet", "Puzzles", "Cosmos"}) {
    engine::SceneObject& tile = engine::SceneObject::Create(name);
    tile.transform().SetParent(&sections.transform(), false);
    tile.AddComponent<GameSectionView>();
    // Comparing through string_view compares the text; two plain char pointers would compare
    // addresses.
    if (std::string_view(name) == "Cosmos") tile.SetActive(false);
  }
  // Adding the tiles gathers nothing by itself; the list stays empty until Initialize.
  EXPECT_TRUE(controller.GameSectionViews().empty());
  controller.Initialize();
  // Two active tiles plus the inactive one make 3; a search of active objects alone would find 2.
  EXPECT_EQ(controller.GameSectionViews().size(), 3u);
}

TEST_F(MenuSceneControllerTest, ASectionViewAnimatesThroughItsTrigger) {
  engine::SceneObject& tile = engine::SceneObject::Create("Tile");
  auto& animator = tile.AddComponent<engine::Animator>();
  // The only way from Still to Wiggle is the trigger, whose name equals the view's default
  // animatingKey.
  animator.SetGraph(engine::AnimatorGraphBuilder()
                        .Trigger("Animating")
                        .Layer("Base Layer")
                        .State("Still")
                        .Loop()
                        .State("Wiggle")
                        .Loop()
                        .Transition("Still", "Wiggle")
                        .If("Animating")
                        .Build());
  auto& view = tile.AddComponent<GameSectionView>();
  view.animator = engine::Ref<engine::Animator>(&animator);
  view.Animate();
  // The trigger is set before this step, so the animator can take the transition before its state
  // is read.
  Step();
  EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsName("Wiggle"));
}

}  // namespace
}  // namespace TuffinWickley::Menu::Sources::testing
