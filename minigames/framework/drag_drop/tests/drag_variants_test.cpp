/*
 * Checks three managers with simulated drags: clone drops, where the item returns to its palette;
 * multi drops, where a target hands out slots; and the plain drag, which leaves the piece at the
 * finger. Each has a fixture that owns the manager under test and journals some of its events next
 * to the pieces' own reports. The handlers are attached in the fixture's constructor, so a test
 * adds only those that change the outcome. AfterRelease cuts the journal down to what follows the
 * lift, which is what the expected lines describe.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/destroy.h"
#include "engine/graphics/sorting_group.h"
#include "minigames/framework/drag_drop/collider2d_drag.h"
#include "minigames/framework/drag_drop/collider2d_drag_and_clone_drop.h"
#include "minigames/framework/drag_drop/collider2d_drag_and_multi_drop.h"
#include "minigames/framework/objects/animated_drag_object.h"
#include "play_area_fixture.h"

namespace TuffinWickley::Minigames::testing {
namespace {

using Components::Collider2D_Drag;
using Components::Collider2D_DragAndCloneDrop;
using Components::Collider2D_DragAndMultiDrop;
using Components::ICollider2D_Drag;
using Components::ICollider2D_Drop;
using Components::ICollider2D_MultiDrop;
using Lines = std::vector<std::string>;

const engine::Vec3 kPalette{-4.0f, 0.0f, 0.0f};
const engine::Vec3 kPicture{3.0f, 1.0f, 0.0f};
const engine::Vec3 kEmpty{0.0f, 3.0f, 0.0f};
// On the screen but off the play area's surface: nothing the camera's raycaster sees.
const engine::Vec3 kOffTheArea{8.5f, 4.8f, 0.0f};

Lines AfterRelease(const Journal& journal) {
  Lines lines = journal.Lines();
  // Only the start of a line counts: "before Item begin" goes, "0.00 Item beforeCancel missed"
  // stays.
  std::erase_if(lines, [](const std::string& line) { return line.starts_with("before"); });
  return lines;
}

class CloneDropTest : public PlayAreaTest {
 protected:
  // DropIsPossible gets no handler here and drops still go through, so no question shows up in the
  // journal.
  CloneDropTest() {
    manager.DropBeforeComplete +=
        engine::Lambda([this](ICollider2D_Drag& drag, ICollider2D_Drop& drop) {
          journal.Add("DropBeforeComplete " + NameOf(drag) + " " + NameOf(drop));
        });
    manager.DropComplete += engine::Lambda([this](ICollider2D_Drag& drag, ICollider2D_Drop& drop) {
      journal.Add("DropComplete " + NameOf(drag) + " " + NameOf(drop));
    });
    manager.DragBeforeCancel += engine::Lambda([this](ICollider2D_Drag& drag, bool wrong) {
      journal.Add("DragBeforeCancel " + NameOf(drag) + (wrong ? " wrong" : " missed"));
    });
    manager.DragCancel += engine::Lambda([this](ICollider2D_Drag& drag, bool wrong) {
      journal.Add("DragCancel " + NameOf(drag) + (wrong ? " wrong" : " missed"));
    });
  }

  // A ShouldCancel handler that answers `cancel` and notes what it was asked about.
  void AnswerShouldCancel(bool cancel) {
    // The answer arrives preset to true, meaning send back, and is logged before it is
    // overwritten; the drop is null when no target took the item.
    manager.ShouldCancel += engine::Lambda(
        [this, cancel](ICollider2D_Drag& drag, ICollider2D_Drop* drop, bool& answer) {
          journal.Add("ShouldCancel " + NameOf(drag) + " " + (drop ? NameOf(*drop) : "none") +
                      (answer ? " true" : " false"));
          answer = cancel;
        });
  }

  Collider2D_DragAndCloneDrop& manager = Make<Collider2D_DragAndCloneDrop>();
};

TEST_F(CloneDropTest, AnAcceptedItemPopsBackIntoThePaletteAndReportsAtTheEndOfTheBounce) {
  JournalPiece& item = MakePiece("Item", kPalette);
  JournalTarget& picture = MakeTarget("Picture", kPicture);
  AnswerShouldCancel(true);
  Press(kPalette);
  EXPECT_TRUE(manager.Busy());
  driver.Move(0, kPicture);
  Lift();
  // The manager is free again at the lift, although the item's bounce goes on.
  EXPECT_FALSE(manager.Busy());
  EXPECT_EQ(At(item), kPalette) << "back at its palette place at once";
  // The item is shrunk to nearly nothing and is back at full size when the bounce ends.
  EXPECT_LT(item.transform().localScale().x, 0.1f);
  EXPECT_FALSE(IsTouchable(item)) << "until the bounce ends";
  Settle();
  // The question about cancelling comes at the lift, but the drop and both completion reports wait
  // for the bounce to end at 0.48.
  EXPECT_EQ(AfterRelease(journal),
            (Lines{"0.00 Item beforeComplete Picture", "0.00 DropBeforeComplete Item Picture",
                   "0.00 ShouldCancel Item Picture true", "0.48 Picture drop Item",
                   "0.48 Item complete Picture", "0.48 DropComplete Item Picture"}));
  EXPECT_EQ(item.transform().localScale(), engine::Vec3::one);
  EXPECT_TRUE(IsTouchable(item));
  EXPECT_TRUE(IsTouchable(picture)) << "a clone target takes any number of drops";
}

TEST_F(CloneDropTest, WhatIsDestroyedDuringTheBounceEndsTheReportsButNotThePalette) {
  for (const bool itemGoes : {true, false}) {
    SCOPED_TRACE(itemGoes ? "the item goes" : "the target goes");
    JournalPiece& item = MakePiece("Item", kPalette);
    JournalTarget& picture = MakeTarget("Picture", kPicture);
    journal.Clear();
    DragFromTo(kPalette, kPicture);
    // Five steps fall inside the bounce, before any completion report is due.
    Step(5);
    engine::Destroy(itemGoes ? item.sceneObject() : picture.sceneObject());
    Settle();
    // Losing either side silences the reports, yet when only the target goes the item must still
    // get its scale and collider back.
    EXPECT_EQ(AfterRelease(journal),
              (Lines{"0.00 Item beforeComplete Picture", "0.00 DropBeforeComplete Item Picture"}));
    if (itemGoes) {
      engine::DestroyNow(picture.sceneObject());
    } else {
      EXPECT_EQ(item.transform().localScale(), engine::Vec3::one);
      EXPECT_TRUE(IsTouchable(item)) << "the palette item can be taken again";
      // An item's parent is made with it, so destroying that clears both.
      engine::DestroyNow(item.transform().parent()->sceneObject());
    }
    Step();
  }
}

TEST_F(CloneDropTest, WithoutAShouldCancelHandlerTheItemPopsBackToo) {
  JournalPiece& item = MakePiece("Item", kPalette);
  MakeTarget("Picture", kPicture);
  DragFromTo(kPalette, kPicture);
  Settle();
  EXPECT_EQ(At(item), kPalette);
  // With nobody to ask, the preset true stands, so the result matches a handler that answered
  // true.
  EXPECT_EQ(AfterRelease(journal).back(), "0.48 DropComplete Item Picture");
}

TEST_F(CloneDropTest, AHandlerThatKeepsTheObjectLeavesItAtTheDropPointTouchable) {
  JournalPiece& item = MakePiece("Item", kPalette);
  MakeTarget("Picture", kPicture);
  AnswerShouldCancel(false);
  DragFromTo(kPalette, kPicture);
  // Checked without Settle: with no bounce to wait for, all reports come at the lift.
  EXPECT_EQ(AfterRelease(journal),
            (Lines{"0.00 Item beforeComplete Picture", "0.00 DropBeforeComplete Item Picture",
                   "0.00 ShouldCancel Item Picture true", "0.00 Picture drop Item",
                   "0.00 Item complete Picture", "0.00 DropComplete Item Picture"}));
  // The item stays 0.15 left of the finger, at 2.85, and isn't moved onto the target's centre at
  // 3.
  EXPECT_NEAR(At(item).x, kPicture.x - 0.15f, 1e-3f);
  EXPECT_TRUE(IsTouchable(item));
}

TEST_F(CloneDropTest, ACancelGoesHomeOrStaysWhereTheHandlerSays) {
  for (const bool cancel : {true, false}) {
    SCOPED_TRACE(cancel ? "sent back" : "kept");
    JournalPiece& item = MakePiece("Item", kPalette);
    // Handlers add up, so the first pass's answer is removed; otherwise both would be asked and
    // journaled in the second.
    manager.ShouldCancel.Clear();
    AnswerShouldCancel(cancel);
    journal.Clear();
    DragFromTo(kPalette, kEmpty);
    EXPECT_TRUE(IsTouchable(item)) << "at once either way";
    Settle();
    // A kept item has no flight home, so its cancel is reported at the lift instead of at 0.28.
    const std::string when = cancel ? "0.28 " : "0.00 ";
    EXPECT_EQ(AfterRelease(journal),
              (Lines{"0.00 Item beforeCancel missed", "0.00 DragBeforeCancel Item missed",
                     "0.00 ShouldCancel Item none true", when + "Item cancel missed",
                     when + "DragCancel Item missed"}));
    EXPECT_NEAR(At(item).x, cancel ? kPalette.x : kEmpty.x - 0.15f, 1e-3f);
    engine::DestroyNow(item.transform().parent()->sceneObject());
    Step();
  }
}

TEST_F(CloneDropTest, ALiftWhereNothingCanBeHitCancelsWithoutADropTest) {
  JournalPiece& item = MakePiece("Item", kPalette);
  // A miss reads as the world origin; a target there must not take the item.
  MakeTarget("Origin", {0.0f, 0.0f, 0.0f});
  // Would accept and leave a line, so the missing line shows that no target was asked.
  manager.DropIsPossible += engine::Lambda([this](ICollider2D_Drag&, ICollider2D_Drop&) {
    journal.Add("DropIsPossible");
    return true;
  });
  DragFromTo(kPalette, kOffTheArea);
  Settle();
  EXPECT_EQ(AfterRelease(journal),
            (Lines{"0.00 Item beforeCancel missed", "0.00 DragBeforeCancel Item missed",
                   "0.28 Item cancel missed", "0.28 DragCancel Item missed"}));
  EXPECT_EQ(At(item), kPalette);
}

class MultiDropTest : public PlayAreaTest {
 protected:
  // Only two events are attached, so the manager's before-reports don't appear in the lines below,
  // though the piece's own do.
  MultiDropTest() {
    manager.DropComplete += engine::Lambda(
        [this](ICollider2D_Drag& drag, ICollider2D_MultiDrop& drop, engine::Transform& slot) {
          journal.Add("DropComplete " + NameOf(drag) + " " + NameOf(drop) + " " +
                      slot.sceneObject().name());
        });
    manager.DragCancel += engine::Lambda([this](ICollider2D_Drag& drag, bool wrong) {
      journal.Add("DragCancel " + NameOf(drag) + (wrong ? " wrong" : " missed"));
    });
  }

  // A target at kPicture with `slots` children a little apart.
  JournalSlots& MakeSlots(int slots) {
    engine::SceneObject& object = Touchable("Basket", kPicture);
    // Two wide, so that a release 0.4 to the side of the centre still hits the basket.
    object.GetComponent<engine::BoxCollider2D>()->SetSize({2.0f, 1.0f});
    for (int i = 0; i < slots; ++i) {
      engine::SceneObject& slot = engine::SceneObject::Create("Slot" + std::to_string(i));
      slot.transform().SetParent(&object.transform(), false);
      // With two slots the local places are -0.5 and 0.5, which is 2.5 and 3.5 in the world for a
      // basket at x 3.
      slot.transform().SetLocalPosition({-0.5f + static_cast<float>(i), 0.0f, 0.0f});
    }
    auto& target = object.AddComponent<JournalSlots>();
    target.journal = &journal;
    return target;
  }

  Collider2D_DragAndMultiDrop& manager = Make<Collider2D_DragAndMultiDrop>();
};

TEST_F(MultiDropTest, ATargetWithoutASlotRefusesEvenWhenTheScenarioSaysYes) {
  JournalPiece& piece = MakePiece("Egg", kPalette);
  // No children means no slot to name; DropIsPossible has no handler to say no, so the refusal can
  // come only from the null slot.
  MakeSlots(0);
  DragFromTo(kPalette, kPicture);
  Settle();
  EXPECT_EQ(AfterRelease(journal), (Lines{"0.00 Egg beforeCancel wrong", "0.28 Egg cancel wrong",
                                          "0.28 DragCancel Egg wrong"}));
  EXPECT_EQ(At(piece), kPalette);
}

TEST_F(MultiDropTest, TwoPiecesLandEachInTheSlotTheTargetNamed) {
  JournalPiece& first = MakePiece("First", kPalette);
  JournalPiece& second = MakePiece("Second", kPalette + engine::Vec3{0.0f, -2.0f, 0.0f});
  JournalSlots& basket = MakeSlots(2);
  DragFromTo(kPalette, kPicture);
  // Begins while the first piece is still in flight, which works because its release freed the
  // grip; the target must name the other slot before Slot0 has been filled.
  DragFromTo(kPalette + engine::Vec3{0.0f, -2.0f, 0.0f}, kPicture);
  // The times count from the second lift. The first snap lands 0.08 after its own lift and reads
  // 0.02 here, so the second drag took 0.06.
  Settle();
  // The first piece is still flying while the second is dragged and released.
  EXPECT_EQ(AfterRelease(journal),
            (Lines{"0.00 Second beforeComplete Basket", "0.02 Basket drop First",
                   "0.02 First complete Basket", "0.02 DropComplete First Basket Slot0",
                   "0.08 Basket drop Second", "0.08 Second complete Basket",
                   "0.08 DropComplete Second Basket Slot1"}));
  EXPECT_EQ(first.transform().parent(), &basket.transform().GetChild(0));
  EXPECT_EQ(second.transform().parent(), &basket.transform().GetChild(1));
  EXPECT_EQ(At(second), (At(basket) + engine::Vec3{0.5f, 0.0f, 0.0f}));
  EXPECT_TRUE(IsTouchable(basket)) << "it has more slots";
  EXPECT_FALSE(IsTouchable(first));
}

TEST_F(MultiDropTest, WithoutTheSnapThePieceStaysWhereItWasLeftUnderTheTargetItself) {
  manager.SetNoMoveOnComplete(true);
  JournalPiece& piece = MakePiece("Egg", kPalette);
  JournalSlots& basket = MakeSlots(2);
  // Released at x 3.4, so a piece that stays put at 3.25 can't be taken for one that snapped to
  // 2.5 or 3.5.
  const engine::Vec3 release = kPicture + engine::Vec3{0.4f, 0.1f, 0.0f};
  DragFromTo(kPalette, release);
  EXPECT_EQ(AfterRelease(journal),
            (Lines{"0.00 Egg beforeComplete Basket", "0.00 Basket drop Egg",
                   "0.00 Egg complete Basket", "0.00 DropComplete Egg Basket Slot0"}));
  // Slot0 is still named in the report above, although the piece isn't put under it.
  EXPECT_EQ(piece.transform().parent(), &basket.transform()) << "the target, not its slot";
  EXPECT_NEAR(At(piece).x, release.x - 0.15f, 1e-3f);
  EXPECT_FALSE(IsTouchable(piece));
  EXPECT_TRUE(IsTouchable(basket));
}

class PlainDragTest : public PlayAreaTest {
 protected:
  PlainDragTest() {
    manager.EndDrag +=
        engine::Lambda([this](ICollider2D_Drag& drag) { journal.Add("EndDrag " + NameOf(drag)); });
  }
  Collider2D_Drag& manager = Make<Collider2D_Drag>();
};

TEST_F(PlainDragTest, ThePieceStaysWhereTheFingerLiftsGrabbableAndStillRaised) {
  using Components::AnimatedDragObject;
  auto& card = MakePiece<AnimatedDragObject>("Card", kPalette);
  card.sceneObject().AddComponent<engine::SortingGroup>().SetSortingOrder(0);
  card.SetUsingAnimator(false);
  card.SetInitialColliderEnabled(true);
  card.Initialize();
  DragFromTo(kPalette, kEmpty);
  Settle();
  EXPECT_EQ(AfterRelease(journal), Lines{"0.00 EndDrag Card"});
  EXPECT_NEAR(At(card).x, kEmpty.x - 0.15f, 1e-3f);
  EXPECT_TRUE(IsTouchable(card));
  EXPECT_EQ(card.sceneObject().GetComponent<engine::SortingGroup>()->sortingOrder(), 100)
      << "nothing reports a completion to undo the boost";

  const engine::Vec3 from = At(card);
  // The grab offset is taken anew: pressed at -0.15, the piece is again held 0.15 left of the
  // finger and ends at 2.85, not at 2.7.
  DragFromTo(from, kPicture);
  EXPECT_NEAR(At(card).x, kPicture.x - 0.15f, 1e-3f) << "grabbed again where it was left";
}

TEST_F(PlainDragTest, SwitchedOffMidDragTheDragEndsThere) {
  JournalPiece& piece = MakePiece("Piece", kPalette);
  Press(kPalette);
  Step();
  // Marks the moment of the switch-off, as no lift ends this drag.
  journal.MarkRelease();
  manager.SetEnabled(false);
  EXPECT_FALSE(manager.IsDragging());
  EXPECT_TRUE(IsTouchable(piece));
  // Disabling reports EndDrag, the same as a lift does; there is no cancel line.
  EXPECT_EQ(AfterRelease(journal), Lines{"0.00 EndDrag Piece"});
  Lift();
}

}  // namespace
}  // namespace TuffinWickley::Minigames::testing
