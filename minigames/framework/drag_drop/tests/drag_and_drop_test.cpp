/*
 * Plays whole drags against a Collider2D_DragAndDrop manager with simulated fingers and checks the
 * order, time and effect of what is reported. The fixture subscribes to the manager's events and
 * writes them, with the reports of piece and target, into one journal, where a line starts with
 * the time since the release or with "before". Tests choose the outcome by naming refusing targets
 * in the refused set. Settle lets the flights run out, and the loops clean up after a pass so that
 * it doesn't disturb the next.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/destroy.h"
#include "engine/graphics/sorting_group.h"
#include "minigames/framework/drag_drop/collider2d_drag_and_drop.h"
#include "minigames/framework/objects/animated_drag_object.h"
#include "play_area_fixture.h"

namespace TuffinWickley::Minigames::testing {
namespace {

using Components::Collider2D_DragAndDrop;
using Components::ICollider2D_Drag;
using Components::ICollider2D_Drop;
using Lines = std::vector<std::string>;

class DragAndDropTest : public PlayAreaTest {
 protected:
  DragAndDropTest() {
    manager.StartDrag += engine::Lambda(
        [this](ICollider2D_Drag& drag) { journal.Add("StartDrag " + NameOf(drag)); });
    manager.DropIsPossible += engine::Lambda([this](ICollider2D_Drag& drag,
                                                    ICollider2D_Drop& drop) {
      // An empty refused set accepts any target; the answer is logged either way, so the expected
      // lines show who was asked and in what order.
      const bool yes = !refused.contains(NameOf(drop));
      journal.Add("DropIsPossible " + NameOf(drag) + " " + NameOf(drop) + (yes ? " yes" : " no"));
      return yes;
    });
    manager.DragBeforeComplete +=
        engine::Lambda([this](ICollider2D_Drag& drag, ICollider2D_Drop& drop) {
          journal.Add("DragBeforeComplete " + NameOf(drag) + " " + NameOf(drop));
        });
    manager.DragComplete += engine::Lambda([this](ICollider2D_Drag& drag, ICollider2D_Drop& drop) {
      // No expected line carries the suffix, so each of them also says the finger was given up
      // before the completion was reported.
      journal.Add("DragComplete " + NameOf(drag) + " " + NameOf(drop) +
                  (manager.IsDragging() ? " while owned" : ""));
    });
    manager.DragBeforeCancel += engine::Lambda([this](ICollider2D_Drag& drag, bool wrong) {
      journal.Add("DragBeforeCancel " + NameOf(drag) + (wrong ? " wrong" : " missed"));
    });
    manager.DragCancel += engine::Lambda([this](ICollider2D_Drag& drag, bool wrong) {
      journal.Add("DragCancel " + NameOf(drag) + (wrong ? " wrong" : " missed"));
    });
  }

  Collider2D_DragAndDrop& manager = Make<Collider2D_DragAndDrop>();
  std::set<std::string> refused;
};

// The three places must stay clear of one another: a release at kEmpty counts as a miss because no
// target lies there.
const engine::Vec3 kHome{-4.0f, 0.0f, 0.0f};
const engine::Vec3 kSpot{3.0f, 1.0f, 0.0f};
const engine::Vec3 kEmpty{0.0f, 3.0f, 0.0f};
// The drag begins a little right of the press (see Press), so a piece is held that far left of
// the finger.
constexpr float kGrab = 0.15f;

TEST_F(DragAndDropTest, ReleasedOverNothingThePieceFliesHomeAndHearsItMissed) {
  JournalPiece& piece = MakePiece("Piece", kHome);
  Press(kHome);
  EXPECT_TRUE(manager.IsDragging());
  EXPECT_FALSE(IsTouchable(piece)) << "off while held, so the drop query misses it";
  driver.Move(0, kEmpty);
  EXPECT_NEAR(At(piece).x, kEmpty.x - kGrab, 1e-3f) << "held at the finger plus the grab offset";
  Lift();
  EXPECT_FALSE(manager.IsDragging());
  EXPECT_TRUE(IsTouchable(piece)) << "grabbable again at once";
  // The two cancel reports wait for the flight's end; the lift alone brings the before-cancel
  // lines at 0.00.
  Settle();
  EXPECT_EQ(journal.Lines(),
            (Lines{"before Piece begin", "before StartDrag Piece", "0.00 Piece beforeCancel missed",
                   "0.00 DragBeforeCancel Piece missed", "0.28 Piece cancel missed",
                   "0.28 DragCancel Piece missed"}));
  EXPECT_EQ(At(piece), kHome);
}

TEST_F(DragAndDropTest, TargetsAreAskedInTheQuerysOrderAndTheFirstThatAcceptsTakesThePiece) {
  struct Case {
    const char* name;
    std::set<std::string> refused;
    Lines lines;  // after the release
    const char* takenBy;
  };
  // Both targets sit on the same spot, so the query finds both on each release and only its order
  // and the answers decide.
  const std::vector<Case> cases = {
      {"a refusing target sends the piece back as wrong",
       {"Older", "Newer"},
       {"0.00 DropIsPossible Piece Older no", "0.00 DropIsPossible Piece Newer no",
        "0.00 Piece beforeCancel wrong", "0.00 DragBeforeCancel Piece wrong",
        "0.28 Piece cancel wrong", "0.28 DragCancel Piece wrong"},
       nullptr},
      {"the first of two overlapping targets refuses, the second takes it",
       {"Older"},
       {"0.00 DropIsPossible Piece Older no", "0.00 DropIsPossible Piece Newer yes",
        "0.00 Piece beforeComplete Newer", "0.00 DragBeforeComplete Piece Newer",
        "0.08 Newer drop Piece", "0.08 Piece complete Newer", "0.08 DragComplete Piece Newer"},
       "Newer"},
      {"of equals the oldest comes first",
       {},
       {"0.00 DropIsPossible Piece Older yes", "0.00 Piece beforeComplete Older",
        "0.00 DragBeforeComplete Piece Older", "0.08 Older drop Piece", "0.08 Piece complete Older",
        "0.08 DragComplete Piece Older"},
       "Older"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JournalPiece& piece = MakePiece("Piece", kHome);
    JournalTarget& older = MakeTarget("Older", kSpot);
    JournalTarget& newer = MakeTarget("Newer", kSpot);
    refused = c.refused;
    journal.Clear();
    DragFromTo(kHome, kSpot);
    Settle();
    Lines lines = journal.Lines();
    // The pick-up lines are the same in all cases, so they are dropped and the tables start at the
    // release.
    std::erase_if(lines, [](const std::string& line) { return line.starts_with("before"); });
    EXPECT_EQ(lines, c.lines);
    // A std::string can't be built from a null pointer, so "nobody" becomes the empty string.
    const std::string takenBy = c.takenBy != nullptr ? c.takenBy : "";
    EXPECT_EQ(IsTouchable(older), takenBy != "Older");
    EXPECT_EQ(IsTouchable(newer), takenBy != "Newer") << "a target takes one piece";
    EXPECT_EQ(IsTouchable(piece), takenBy.empty()) << "a dropped piece stays untouchable";
    EXPECT_EQ(piece.transform().parent()->sceneObject().name(),
              takenBy.empty() ? "HomePiece" : takenBy);
    // The piece goes first: an accepted one is a child of its target and would be destroyed along
    // with it.
    engine::DestroyNow(piece.sceneObject());
    engine::DestroyNow(older.sceneObject());
    engine::DestroyNow(newer.sceneObject());
    Step();
  }
}

TEST_F(DragAndDropTest, AnAcceptedPieceSnapsOntoItsTargetOrStaysWhereItWasLeft) {
  for (const bool noMove : {false, true}) {
    SCOPED_TRACE(noMove ? "no move" : "snap");
    manager.SetNoMoveOnComplete(noMove);
    JournalPiece& piece = MakePiece("Piece", kHome);
    JournalTarget& target = MakeTarget("Target", kSpot);
    journal.Clear();
    // Off the target's centre, so the two modes end apart: the snap at x 3, the piece left alone
    // at 3.3 - 0.15 = 3.15.
    const engine::Vec3 release = kSpot + engine::Vec3{0.3f, 0.2f, 0.0f};
    DragFromTo(kHome, release);
    Settle();
    const std::string when = noMove ? "0.00 " : "0.08 ";
    EXPECT_EQ(journal.Lines(),
              (Lines{"before Piece begin", "before StartDrag Piece",
                     "0.00 DropIsPossible Piece Target yes", "0.00 Piece beforeComplete Target",
                     "0.00 DragBeforeComplete Piece Target", when + "Target drop Piece",
                     when + "Piece complete Target", when + "DragComplete Piece Target"}));
    EXPECT_EQ(piece.transform().parent(), &target.transform());
    const engine::Vec3 landed = At(piece);
    EXPECT_NEAR(landed.x, noMove ? release.x - kGrab : kSpot.x, 1e-3f);
    EXPECT_NEAR(landed.y, noMove ? release.y : kSpot.y, 1e-3f);
    EXPECT_FALSE(IsTouchable(piece));
    EXPECT_FALSE(IsTouchable(target)) << "a target takes one piece";
    // Takes the piece with it, since both modes re-parent it under the target.
    engine::DestroyNow(target.sceneObject());
    Step();
  }
}

TEST_F(DragAndDropTest, ACancelledPieceGoesToItsParentOrWhereItWasPickedUp) {
  const engine::Vec3 local{0.3f, 0.2f, 0.0f};
  for (const bool reParent : {true, false}) {
    SCOPED_TRACE(reParent ? "re-parent" : "no re-parent");
    manager.SetReParent(reParent);
    // The piece sits 0.3 right of and 0.2 above its parent, so the two ways home differ: the
    // parent's place is (-4, 0), the pick-up point (-3.7, 0.2).
    JournalPiece& piece = MakePiece("Piece", kHome, local);
    DragFromTo(kHome + local, kEmpty);
    Settle();
    EXPECT_EQ(At(piece), reParent ? kHome : kHome + local);
    // A cancel changes no parent, so the piece still hangs under its home and goes with it.
    engine::DestroyNow(piece.transform().parent()->sceneObject());
    Step();
  }
}

TEST_F(DragAndDropTest, OneFingerAtATimeEvenWhenTheFirstPressedOnNothing) {
  JournalPiece& piece = MakePiece("Piece", kHome);
  Press(kEmpty, 0);
  EXPECT_TRUE(manager.IsDragging()) << "a press on empty space owns the pointer";
  // Finger 1 lands on the piece, but Begin returns early while finger 0 owns the grip, so its move
  // and lift are ignored as well.
  Press(kHome, 1);
  driver.Move(1, kSpot);
  EXPECT_EQ(At(piece), kHome);
  EXPECT_TRUE(IsTouchable(piece));
  Lift(1);
  Lift(0);
  EXPECT_FALSE(manager.IsDragging());
  Settle();
  // Neither finger ever held a piece, so not even a miss is reported.
  EXPECT_TRUE(journal.Lines().empty());

  DragFromTo(kHome, kEmpty, 1);
  EXPECT_FALSE(journal.Lines().empty()) << "the next finger drags once the first has lifted";
}

TEST_F(DragAndDropTest, ATapClicksTheFirstButtonUnderItButNotDuringAnotherFingersDrag) {
  MakePiece("Piece", kHome);
  MakeButton("Play", {0.0f, -3.0f, 0.0f});
  // In the same place as the first button, to show that the click stops there.
  MakeButton("PlayToo", {0.0f, -3.0f, 0.0f});
  driver.Tap({0.0f, -3.0f, 0.0f});
  journal.MarkRelease();
  EXPECT_EQ(journal.Lines(), Lines{"0.00 Play click"});

  journal.Clear();
  Press(kHome, 0);
  // The second finger's tap is over the buttons, yet Tap forwards nothing while the grip is owned.
  driver.Tap({0.0f, -3.0f, 0.0f}, 1);
  Lift(0);
  for (const std::string& line : journal.Lines()) EXPECT_EQ(line.find("click"), std::string::npos);
}

TEST_F(DragAndDropTest, AutoDragCompletesWithoutAskingOrBeginning) {
  for (const bool held : {false, true}) {
    SCOPED_TRACE(held ? "a finger holds the piece" : "nothing held");
    JournalPiece& piece = MakePiece("Piece", kHome);
    JournalTarget& target = MakeTarget("Target", kSpot);
    // Pressing before the journal is cleared removes the begin lines, so both passes can expect
    // the same report.
    if (held) Press(kHome);
    journal.Clear();
    journal.MarkRelease();
    manager.AutoDrag(piece, target);  // between frames: the snap moves from the next one on
    if (held) {
      // The manager let go of the piece: the finger moves nothing, and its lift sends nothing
      // back.
      driver.Move(0, kEmpty);
      driver.Up(0);
      EXPECT_FALSE(manager.IsDragging());
    }
    Settle();
    // No DropIsPossible line appears, as nobody is asked. The snap ends at 0.10 here, not at the
    // 0.08 of a real release, because it was started between frames.
    EXPECT_EQ(journal.Lines(),
              (Lines{"0.00 Piece beforeComplete Target", "0.00 DragBeforeComplete Piece Target",
                     "0.10 Target drop Piece", "0.10 Piece complete Target",
                     "0.10 DragComplete Piece Target"}));
    EXPECT_EQ(At(piece), kSpot);
    EXPECT_EQ(piece.transform().parent(), &target.transform());
    engine::DestroyNow(target.sceneObject());
    Step();
  }
}

TEST_F(DragAndDropTest, APieceDestroyedOnItsWayHearsNothingMore) {
  for (const bool toTarget : {true, false}) {
    SCOPED_TRACE(toTarget ? "snap" : "return");
    JournalPiece& piece = MakePiece("Piece", kHome);
    JournalTarget& target = MakeTarget("Target", kSpot);
    // Refusing turns the release into a return flight and accepting into a snap, so one drag
    // covers both.
    refused = toTarget ? std::set<std::string>{} : std::set<std::string>{"Target"};
    journal.Clear();
    DragFromTo(kHome, kSpot);
    // Two steps leave the piece in mid-flight either way.
    Step(2);
    engine::Destroy(piece.sceneObject());
    Settle();
    // Only what the release itself reported; the movement's end would have come at 0.08 or 0.28.
    for (const std::string& line : journal.Lines()) {
      EXPECT_TRUE(line.starts_with("before") || line.starts_with("0.00")) << line;
    }
    engine::DestroyNow(target.sceneObject());
    Step();
  }
}

TEST_F(DragAndDropTest, APieceWhoseParentWentDuringTheDragReturnsToWhereItWasPickedUp) {
  const engine::Vec3 local{0.5f, 0.0f, 0.0f};
  JournalPiece& piece = MakePiece("Piece", kHome, local);
  Press(kHome + local);
  ASSERT_TRUE(manager.IsDragging());
  // While the piece is held, the scenario lifts it out of its row and clears the row.
  engine::Transform* home = piece.transform().parent();
  // Detached first, keeping its world place, because destroying the parent would take the child
  // with it.
  piece.transform().SetParent(nullptr, true);
  engine::Destroy(home->sceneObject());
  Step();
  driver.Move(0, kEmpty);
  Lift();
  Settle();
  // The recorded parent reads as null by now, so the recorded position is used: x is -4 + 0.5 =
  // -3.5.
  EXPECT_EQ(At(piece), kHome + local);
  EXPECT_EQ(journal.Lines().back(), "0.28 DragCancel Piece missed");
}

TEST_F(DragAndDropTest, AManagerSwitchedOffMidDragLetsTheFingerGoAndSendsThePieceBack) {
  JournalPiece& piece = MakePiece("Piece", kHome);
  for (const bool deactivate : {false, true}) {
    SCOPED_TRACE(deactivate ? "deactivated" : "disabled");
    journal.Clear();
    Press(kHome);
    driver.Move(0, kEmpty);
    // The switch-off starts the return here, not a lift, so the release is marked by hand.
    journal.MarkRelease();
    if (deactivate) {
      manager.SetActive(false);
    } else {
      manager.SetEnabled(false);
    }
    EXPECT_FALSE(manager.IsDragging());
    EXPECT_TRUE(IsTouchable(piece));
    // The grip no longer has an owner, so this late lift must not start a second cancel.
    Lift();
    Settle();
    EXPECT_EQ(At(piece), kHome);
    // The manager still exists though it is off, so the flight's end reports through it as usual.
    EXPECT_EQ(journal.Lines().back(), "0.28 DragCancel Piece missed");
    if (deactivate) {
      manager.SetActive(true);
    } else {
      manager.SetEnabled(true);
    }
    journal.Clear();
    DragFromTo(kHome, kEmpty);
    EXPECT_NE(journal.Lines().front().find("Piece begin"), std::string::npos)
        << "the next finger drags";
    Settle();
  }
}

TEST_F(DragAndDropTest, AnEngineThatEndsWhileAFingerHoldsAPieceShutsDownQuietly) {
  MakePiece("Piece", kHome);
  Press(kHome);
  driver.Move(0, kEmpty);
  EXPECT_TRUE(manager.IsDragging());
  // The fixture's engine shuts down with the drag still owned: the cancel it starts dies with
  // the scenes.
}

TEST_F(DragAndDropTest, ADragObjectEndsEveryCancelledDragAtTheOrderItHadBefore) {
  using Components::AnimatedDragObject;
  auto& card = MakePiece<AnimatedDragObject>("Card", kHome);
  card.sceneObject().AddComponent<engine::SortingGroup>().SetSortingOrder(3);
  card.SetUsingAnimator(false);
  card.SetInitialColliderEnabled(true);
  card.Initialize();
  const auto order = [&] {
    return card.sceneObject().GetComponent<engine::SortingGroup>()->sortingOrder();
  };
  // Three rounds, because a boost taken from an already raised order would add up: 103 in the
  // first, 203 in the second.
  for (int cycle = 0; cycle < 3; ++cycle) {
    Press(kHome);
    EXPECT_EQ(order(), 103);
    driver.Move(0, kEmpty);
    Lift();
    Step(3);
    EXPECT_EQ(order(), 103) << "on top while it flies back";
    Settle();
    EXPECT_EQ(order(), 3);
  }
}

}  // namespace
}  // namespace TuffinWickley::Minigames::testing
