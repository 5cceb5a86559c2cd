// The reactions beside a draggable: gliding by a smoothed provider, scale feedback by the mover
// service or by tween, the drawing order while dragged, and the moves after a drop.

#include <gtest/gtest.h>

#include "drag_drop_fixture.h"
#include "engine/graphics/sorting_group.h"
#include "engine/log/log.h"
#include "toolkit/mechanics/drag_drop_reactions.h"
#include "toolkit/movers/lerp_mover_service.h"

namespace Zarn::Game::Mechanics {
namespace {

using engine::SceneObject;
using engine::Vec3;
using testing::DragDropTest;

// Tests add reactions to a sleeping piece, set their fields and then activate it once, so that the
// components wake together with their references already in place.
class DragDropReactionsTest : public DragDropTest {
 protected:
  // A draggable with 2D receivers asleep, for reactions to be added first.
  SceneObject& Piece(Vec3 at = {}) {
    SceneObject& object = Asleep("Piece", at);
    object.AddComponent<DragDrop>();
    object.AddComponent<DragDropColliderReceivers2d>();
    return object;
  }
  DragDrop& DragOf(SceneObject& piece) { return *piece.GetComponent<DragDrop>(); }
  // Asks for the base type and gets the DragDropColliderReceivers2d that Piece added.
  DragDropReceivers& ReceiversOf(SceneObject& piece) {
    return *piece.GetComponent<DragDropReceivers>();
  }

  // Runs a whole drag within one frame. The contact is reported by hand, so `at` moves the piece
  // but does not choose the outcome; a null receiver reports no contact. The contact stays in the
  // list afterwards, and a test that drops again elsewhere has to report the exit itself.
  void DropOn(SceneObject& piece, DragDropReceiver* receiver, Vec3 at) {
    DragDrop& drag = DragOf(piece);
    if (receiver != nullptr) ReceiversOf(piece).ReportReceiverEnterContact(*receiver);
    // Grabbing at the piece's own position makes the grab offset zero.
    drag.BeginDrag(Screen(drag.position()));
    drag.EndDrag(Screen(at));
  }

  Movers::LerpMoverService& Service() {
    SceneObject& object = SceneObject::Create("Movers");
    // DragDropLerpScale needs this tagged service in the scene by the time it wakes; otherwise it
    // logs an error and has no joint.
    object.SetTag("LerpService");
    return object.AddComponent<Movers::LerpMoverService>();
  }
};

TEST_F(DragDropReactionsTest, ASmoothedPieceGlidesToTheReceiverWhileAPlainOneJumps) {
  DragDropReceiver& receiver = Receiver("Slot", {4, 0, 0});

  SceneObject& plain = Piece();
  plain.AddComponent<DragDropPositionOnApplyReceiver>();
  plain.SetActive(true);
  // The release leaves the piece at x = 1 and the apply event then puts it at 4, all within this
  // call.
  DropOn(plain, &receiver, {1, 0, 0});
  EXPECT_EQ(plain.transform().position(), Vec3(4, 0, 0));

  SceneObject& smooth = Piece();
  auto& provider = smooth.AddComponent<DragDropLerpPosition>();
  // Set before the piece wakes, so that its moves go through the provider instead of straight to
  // the transform.
  DragOf(smooth)._dragDropPosition = &provider;
  smooth.AddComponent<DragDropPositionOnApplyReceiver>();
  smooth.SetActive(true);
  Step();
  DropOn(smooth, &receiver, {1, 0, 0});
  // The drop has changed only the provider's target; the transform waits for the next frame.
  EXPECT_EQ(smooth.transform().position(), Vec3(0, 0, 0));
  EXPECT_EQ(provider.position(), Vec3(4, 0, 0));
  Step();
  const float first = smooth.transform().position().x;
  EXPECT_NEAR(first, 4.0f * 10.0f / 60.0f, 1e-4f);  // k 10 over one 1/60 s frame
  // Each frame leaves 5/6 of the gap, so after six frames about a third remains: the piece is near
  // 2.66, past the first step and short of 4.
  Step(5);
  EXPECT_GT(smooth.transform().position().x, first);
  EXPECT_LT(smooth.transform().position().x, 4.0f);
  StepSeconds(2);
  EXPECT_EQ(smooth.transform().position(), Vec3(4, 0, 0));
}

TEST_F(DragDropReactionsTest,
       ASmoothedProviderStartsWhereTheObjectIsWhenEnabledAndAGroupSwitchesIt) {
  SceneObject& group = SceneObject::Create("Group");
  group.SetActive(false);
  auto& lerpGroup = group.AddComponent<DragDropLerpGroup>();
  SceneObject& child = SceneObject::Create("Child", group.transform());
  auto& provider = child.AddComponent<DragDropLerpPosition>();
  // Starts disabled, so that finding it enabled below shows the group's doing.
  provider.SetEnabled(false);
  group.SetActive(true);
  EXPECT_TRUE(provider.enabled());

  provider.SetPosition({3, 0, 0});
  // Disabled before any frame has run, which leaves the target at x = 3 still unreached.
  lerpGroup.SetEnabled(false);
  EXPECT_FALSE(provider.enabled());
  Step(3);
  EXPECT_EQ(child.transform().position(), Vec3::zero);  // no stepping while disabled
  child.transform().SetPosition({1, 1, 0});
  // Enabling takes the object's present position as the new target. Were the old target kept, the
  // next frames would pull the child towards x = 3.
  lerpGroup.SetEnabled(true);
  EXPECT_EQ(provider.position(), Vec3(1, 1, 0));
  Step(3);
  EXPECT_EQ(child.transform().position(), Vec3(1, 1, 0));
}

TEST_F(DragDropReactionsTest, TheLerpScaleGrowsWhileDraggedAndShrinksBackAfter) {
  Service();
  SceneObject& piece = Piece();
  piece.transform().SetLocalScale({3, 3, 3});  // set by other means: replaced on the first drag
  auto& scale = piece.AddComponent<DragDropLerpScale>();
  piece.SetActive(true);
  ASSERT_TRUE(scale.joint().has_value());
  EXPECT_EQ(scale.joint()->config().k, 20.0f);

  DragDrop& drag = DragOf(piece);
  drag.BeginDrag(Screen({0, 0, 0}));
  Step();
  // k 20 over 1/60 s covers a third of the way from 3 to 1.1.
  EXPECT_NEAR(piece.transform().localScale().x, 3.0f - (3.0f - 1.1f) / 3.0f, 1e-4f);
  // Two thirds of the gap remain after each frame, so sixty frames leave nothing that matters.
  StepSeconds(1);
  EXPECT_EQ(piece.transform().localScale(), Vec3(1.1f, 1.1f, 1.1f));
  drag.EndDrag(Screen({0, 0, 0}));
  StepSeconds(1);
  // The resting scale is 1, not the 3 the piece had before its first drag.
  EXPECT_EQ(piece.transform().localScale(), Vec3(1, 1, 1));
}

TEST_F(DragDropReactionsTest, TheLerpScaleWithoutAServiceLogsOnceAndDoesNothing) {
  SceneObject& piece = Piece();
  auto& scale = piece.AddComponent<DragDropLerpScale>();
  piece.SetActive(true);
  EXPECT_FALSE(scale.joint().has_value());
  // The error comes from waking; the drag below must neither add another nor touch the scale.
  EXPECT_EQ(logs().Count(engine::LogLevel::Error), 1u);
  DragOf(piece).BeginDrag(Screen({0, 0, 0}));
  Step(5);
  DragOf(piece).EndDrag(Screen({0, 0, 0}));
  EXPECT_EQ(piece.transform().localScale(), Vec3(1, 1, 1));
  EXPECT_EQ(logs().Count(engine::LogLevel::Error), 1u);
}

TEST_F(DragDropReactionsTest, TheOrderRisesWhileDraggedAndFallsBackAlsoWhenTheFocusIsLost) {
  SceneObject& piece = Piece();
  auto& order = piece.AddComponent<DragDropOrder>();
  order.defaultOrder = 3;
  order.dragOrder = 100;
  piece.SetActive(true);
  // The test adds no SortingGroup itself, so the one found here came with DragDropOrder.
  auto* group = piece.GetComponent<engine::SortingGroup>();
  ASSERT_NE(group, nullptr);

  DragOf(piece).BeginDrag(Screen({0, 0, 0}));
  EXPECT_EQ(group->sortingOrder(), 100);
  DragOf(piece).EndDrag(Screen({0, 0, 0}));
  EXPECT_EQ(group->sortingOrder(), 3);
  DragOf(piece).BeginDrag(Screen({0, 0, 0}));
  // Losing the focus ends the drag with no EndDrag call. The order has to fall back on this path
  // too, or the piece would stay drawn at 100.
  engine().SimulateFocus(false);
  EXPECT_EQ(group->sortingOrder(), 3);
}

TEST_F(DragDropReactionsTest, TweensScaleToTheDragScaleAndBack) {
  SceneObject& piece = Piece();
  piece.AddComponent<DragDropTweens>();
  piece.SetActive(true);
  DragOf(piece).BeginDrag(Screen({0, 0, 0}));
  // The default tween is still under way at 0.1 s and finished by 0.4 s, so both waits depend on
  // its duration lying between them.
  StepSeconds(0.1);
  const float midway = piece.transform().localScale().x;
  EXPECT_GT(midway, 1.0f);
  EXPECT_LT(midway, 1.1f);
  StepSeconds(0.3);
  EXPECT_NEAR(piece.transform().localScale().x, 1.1f, 1e-5f);
  DragOf(piece).EndDrag(Screen({0, 0, 0}));
  StepSeconds(0.4);
  EXPECT_NEAR(piece.transform().localScale().x, 1.0f, 1e-5f);
}

TEST_F(DragDropReactionsTest, EachOutcomeRunsOnlyItsOwnMove) {
  DragDropReceiver& refused = Receiver("Refused", {2, 0, 0});
  SceneObject& home = SceneObject::Create("Home");
  home.transform().SetPosition({-1, -1, 0});
  SceneObject& refusedHome = SceneObject::Create("RefusedHome");
  refusedHome.transform().SetPosition({-2, 2, 0});

  SceneObject& piece = Piece();
  piece.AddComponent<DragDropPositionOnCancel>().SetTarget(&home.transform());
  piece.AddComponent<DragDropPositionOnCancelReceiver>().SetTarget(&refusedHome.transform());
  piece.SetActive(true);
  // Refuses every receiver, so a drop in contact raises cancelReceiver and a drop without contact
  // raises cancelDrag, one for each of the two moves.
  ReceiversOf(piece).checkReceiverCallback +=
      engine::Lambda([](DragDropReceiverEventArgs) { return false; });

  DropOn(piece, &refused, {2, 0, 0});
  EXPECT_EQ(piece.transform().position(), Vec3(-2, 2, 0));
  // Without this the refused receiver would still be in the list, and the second drop would be
  // refused again instead of cancelled.
  ReceiversOf(piece).ReportReceiverExitContact(refused);
  DropOn(piece, nullptr, {3, 3, 0});
  EXPECT_EQ(piece.transform().position(), Vec3(-1, -1, 0));
}

TEST_F(DragDropReactionsTest, AnAppliedDropThatDisablesTheDragIgnoresLaterTouches) {
  Receiver("Slot", {2, 0, 0});
  SceneObject& piece = Piece();
  piece.AddComponent<DragDropPositionOnApplyReceiver>()._disableDragDrop = true;
  piece.SetActive(true);
  Step();
  // Goes through real pointer events and trigger contacts, unlike DropOn. The release is 0.3 above
  // the slot, so ending exactly on it shows the move after the drop and not the drag itself.
  driver.Drag({0, 0, 0}, {2, 0.3f, 0});
  driver.Up(0);
  EXPECT_EQ(piece.transform().position(), Vec3(2, 0, 0));
  EXPECT_FALSE(DragOf(piece).enabled());
  // Starts on the piece, so a drag that was still enabled would carry it off to the left.
  driver.Drag({2, 0, 0}, {-2, 0, 0});
  driver.Up(0);
  EXPECT_EQ(piece.transform().position(), Vec3(2, 0, 0));
}

}  // namespace
}  // namespace Zarn::Game::Mechanics
