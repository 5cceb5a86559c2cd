// The game's sample play area and palette (content/game/framework/play), driven by a finger:
// the managers, pieces, targets and button as content places them, under the content's camera
// and its collider raycaster.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/scene_object.h"
#include "engine/graphics/sorting_group.h"
#include "engine/testing/pointer_driver.h"
#include "minigames/framework/drag_drop/collider2d_drag_and_clone_drop.h"
#include "minigames/framework/drag_drop/collider2d_drag_and_drop.h"
#include "minigames/framework/objects/animated_object.h"
#include "play_area_fixture.h"

namespace TuffinWickley::Minigames::testing {
namespace {

using Components::ICollider2D_Drag;
using Components::ICollider2D_Drop;
using Lines = std::vector<std::string>;

// Works on whole templates from the game's content instead of a layout built in code. A test calls
// Load first, then finds objects by path and drives them with the finger. The coordinates in the
// tests are world positions that have to match the content, so moving an object there means
// changing them here too.
class GamePlayAreaTest
    : public MinigamesTestEngine<RegisterFrameworkObjectsTypes, RegisterFrameworkDragDropTypes> {
 protected:
  // The template at `address`, every piece and target initialized as a scenario would.
  engine::SceneObject& Load(const std::string& address) {
    EXPECT_TRUE(engine::Assets::OpenContent(TUFFIN_GAME_CONTENT));
    // With no latency frames, the single Step below is enough for the instantiation to finish, and
    // the status check relies on that.
    engine::Assets::SetLoadLatencyFrames(0);
    auto made = engine::Assets::InstantiateAsync(address);
    Step();
    EXPECT_EQ(made.Status(), engine::LoadStatus::Succeeded) << made.error();
    engine::SceneObject& area = *made.Result();
    for (auto* piece : area.GetComponentsInChildren<Components::BaseObject>()) piece->Initialize();
    return area;
  }

  template <class Manager>
  void Watch(Manager& manager) {
    // The flag tells two failures apart: "wrong" is a release over a target that refused the
    // piece, "missed" a release over no target.
    manager.DragBeforeCancel += engine::Lambda([this](ICollider2D_Drag& drag, bool wrong) {
      journal.Add("DragBeforeCancel " + NameOf(drag) + (wrong ? " wrong" : " missed"));
    });
    manager.DragCancel += engine::Lambda([this](ICollider2D_Drag& drag, bool wrong) {
      journal.Add("DragCancel " + NameOf(drag) + (wrong ? " wrong" : " missed"));
    });
  }

  void DragFromTo(engine::Vec3 from, engine::Vec3 to) {
    driver.Down(0, from);
    // This short nudge begins the drag while the finger is still on the piece.
    driver.Move(0, from + engine::Vec3{0.15f, 0.0f, 0.0f});
    driver.Move(0, to);
    driver.Up(0);
    // Marked after the lift, so a report raised by the lift itself reads 0.00. A later drag moves
    // the zero point for every line still in the journal.
    journal.MarkRelease();
  }

  static engine::SceneObject& Child(engine::SceneObject& area, const std::string& path) {
    engine::Transform* found = area.transform().Find(path);
    // Throwing names the path the content lacks, where going on would dereference null.
    if (found == nullptr) throw std::logic_error("no " + path);
    return found->sceneObject();
  }
  static bool IsTouchable(engine::SceneObject& object) {
    return object.GetComponent<engine::Collider2D>()->enabled();
  }

  engine::testing::PointerDriver driver{engine()};
  Journal journal;
};

TEST_F(GamePlayAreaTest, PiecesGoHomeOrOntoTheFirstTargetThatTakesThem) {
  engine::SceneObject& area = Load("framework/play/PlayArea");
  auto& manager = *area.GetComponent<Components::Collider2D_DragAndDrop>();
  Watch(manager);
  manager.DragComplete += engine::Lambda([this](ICollider2D_Drag& drag, ICollider2D_Drop& drop) {
    journal.Add("DragComplete " + NameOf(drag) + " " + NameOf(drop));
  });
  // Refuses the shelf to every piece and the apple's shadow to the pear alone; any other pair may
  // complete.
  manager.DropIsPossible += engine::Lambda([](ICollider2D_Drag& drag, ICollider2D_Drop& drop) {
    return NameOf(drop) != "Shelf" && !(NameOf(drag) == "Pear" && NameOf(drop) == "AppleShadow");
  });
  engine::SceneObject& apple = Child(area, "HomeApple/Apple");
  engine::SceneObject& pear = Child(area, "HomePear/Pear");
  const auto order = [&] { return apple.GetComponent<engine::SortingGroup>()->sortingOrder(); };

  DragFromTo({-6, 2, 0}, {0, 2, 0});
  // Read before any further step, while the return still runs. At rest the order is 10, so the
  // drag raises it by 100.
  EXPECT_EQ(order(), 110) << "raised while it flies back";
  StepSeconds(1.0);
  EXPECT_EQ(journal.Lines(),
            (Lines{"0.00 DragBeforeCancel Apple missed", "0.28 DragCancel Apple missed"}));
  EXPECT_EQ(apple.transform().position(), engine::Vec3(-6, 2, 0));
  EXPECT_EQ(order(), 10);

  journal.Clear();
  DragFromTo({-6, -2, 0}, {3, 2, 0});  // the pear is refused by the apple's shadow
  // One second outlasts the return, so the pear is home again for the next press at (-6, -2).
  StepSeconds(1.0);
  EXPECT_EQ(journal.Lines(),
            (Lines{"0.00 DragBeforeCancel Pear wrong", "0.28 DragCancel Pear wrong"}));

  journal.Clear();
  DragFromTo({-6, -2, 0}, {3, -2, 0});  // the shelf refuses, the crate beneath it takes it
  // No settling in between, so the pear's 0.1 s snap overlaps this drag. It reports 5 frames after
  // its own release; this drag's four pointer calls take 4 of them, leaving 1/60 s, shown as 0.02.
  DragFromTo({-6, 2, 0}, {3, 2, 0});
  StepSeconds(1.0);
  // The pear lands while the apple is already being dragged.
  EXPECT_EQ(journal.Lines(),
            (Lines{"0.02 DragComplete Pear Crate", "0.08 DragComplete Apple AppleShadow"}));
  EXPECT_EQ(pear.transform().parent()->sceneObject().name(), "Crate");
  EXPECT_EQ(apple.transform().position(), engine::Vec3(3, 2, 0));
  // A target that took a piece stops being touchable, and so does the placed piece. The shelf took
  // nothing and stays open.
  EXPECT_FALSE(IsTouchable(Child(area, "Crate")));
  EXPECT_TRUE(IsTouchable(Child(area, "Shelf")));
  EXPECT_FALSE(IsTouchable(apple));
}

TEST_F(GamePlayAreaTest, ATapOnTheBellRingsIt) {
  engine::SceneObject& area = Load("framework/play/PlayArea");
  int rings = 0;
  Child(area, "Bell").GetComponent<Components::Collider2D_Button>()->PointerClickNoArg +=
      engine::Lambda([&] { ++rings; });
  driver.Tap({0.0f, -3.5f, 0.0f});
  // An exact count catches a doubled click as well as a lost one.
  EXPECT_EQ(rings, 1);
}

TEST_F(GamePlayAreaTest, ThePalettesItemsPopBackWhileTheCakeTakesEveryCopy) {
  engine::SceneObject& palette = Load("framework/play/Palette");
  auto& manager = *palette.GetComponent<Components::Collider2D_DragAndCloneDrop>();
  std::vector<std::string> copies;
  // Names are gathered in drop order, so the check below covers both the count and the sequence.
  manager.DropBeforeComplete += engine::Lambda(
      [&](ICollider2D_Drag& drag, ICollider2D_Drop&) { copies.push_back(NameOf(drag)); });
  DragFromTo({-6, 1.5f, 0}, {2, 1, 0});
  DragFromTo({-6, -1.5f, 0}, {4, -1, 0});
  StepSeconds(1.0);
  EXPECT_EQ(copies, (std::vector<std::string>{"Star", "Heart"}));
  EXPECT_EQ(Child(palette, "Tray/Star").transform().position(), engine::Vec3(-6, 1.5f, 0));
  EXPECT_EQ(Child(palette, "Tray/Heart").transform().localScale(), engine::Vec3::one);
  // Unlike the crate, the cake stays touchable after a drop, which lets it take the second item.
  EXPECT_TRUE(IsTouchable(Child(palette, "Cake")));
}

}  // namespace
}  // namespace TuffinWickley::Minigames::testing
