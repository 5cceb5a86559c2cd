/*
 * Checks, from a table, when a piece's collider is on while the piece is shown or hidden. A row
 * names the start, the change and the collider expected during and after it, and one test body
 * plays the row through. The rows come down to one rule: a normal collider is on only once the
 * piece is fully shown, an inverted one only once it is fully hidden, so in an animated change it
 * is off all the way. The last test covers the configured start value and switching by hand.
 */
#include <gtest/gtest.h>

#include <string>

#include "minigames/framework/objects/animated_collider2d_object.h"
#include "objects_fixture.h"

namespace TuffinWickley::Minigames::testing {
namespace {

using Components::AnimatedCollider2DObject;

// The first two finish within the call; the other two return a promise that has to be stepped to
// its end.
enum class Change { Show, Hide, ShowAsync, HideAsync };

struct ColliderCase {
  // Becomes the test's name suffix, so it must be unique among the rows and hold only letters,
  // digits or underscores.
  const char* name;
  bool usingAnimator;
  bool invert;
  // The opposite of where the change leads in each row, so the change has something to do.
  bool startVisible;
  Change change;
  bool during;  // collider while the change runs (the instant changes: right after)
  bool after;   // once it has finished
};

class ColliderRulesTest : public ObjectsTest, public ::testing::WithParamInterface<ColliderCase> {};

TEST_P(ColliderRulesTest, TheColliderFollowsVisibility) {
  const ColliderCase& c = GetParam();
  AnimatedCollider2DObject& piece =
      Piece<AnimatedCollider2DObject>(c.usingAnimator, c.startVisible, c.invert);
  // Initialize sets the collider from its own setting, as the last test shows, so an instant Show
  // or Hide first brings it in line with visibility.
  if (c.startVisible) {
    piece.Show();
  } else {
    piece.Hide();
  }
  Step();
  // Stays empty for the instant changes, which is how the checks below know to skip the waiting.
  AnimatedCollider2DObject::Promise running;
  switch (c.change) {
    case Change::Show:
      piece.Show();
      break;
    case Change::Hide:
      piece.Hide();
      break;
    case Change::ShowAsync:
      running = piece.ShowAsync();
      break;
    case Change::HideAsync:
      running = piece.HideAsync();
      break;
  }
  EXPECT_EQ(piece.ColliderEnabled(), c.during) << "at the start";
  if (running) {
    // The animator graph switches states at once, so only the scaling path is sure to have a frame
    // in the middle to look at.
    if (!c.usingAnimator) {
      Step();
      EXPECT_FALSE(running.GetAwaiter().IsCompleted());
      EXPECT_EQ(piece.ColliderEnabled(), c.during) << "on the way";
    }
    ASSERT_TRUE(StepUntil([&] { return running.GetAwaiter().IsCompleted(); }, 60));
  }
  EXPECT_EQ(piece.ColliderEnabled(), c.after) << "at the end";
}

// For example, "HideAsyncInvertedOnOnceGone" starts shown with the collider off, keeps it off
// while the piece shrinks, and finds it on once the piece is gone.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColliderRulesTest,
    ::testing::Values(ColliderCase{"ShowNormal", false, false, false, Change::Show, true, true},
                      ColliderCase{"HideNormal", false, false, true, Change::Hide, false, false},
                      ColliderCase{"ShowInverted", false, true, false, Change::Show, false, false},
                      ColliderCase{"HideInverted", false, true, true, Change::Hide, true, true},
                      ColliderCase{"ShowAsyncNormalTouchableOnlyOnceShown", false, false, false,
                                   Change::ShowAsync, false, true},
                      ColliderCase{"HideAsyncNormalUntouchableAtOnce", false, false, true,
                                   Change::HideAsync, false, false},
                      ColliderCase{"ShowAsyncInvertedOffAtOnce", false, true, false,
                                   Change::ShowAsync, false, false},
                      ColliderCase{"HideAsyncInvertedOnOnceGone", false, true, true,
                                   Change::HideAsync, false, true},
                      ColliderCase{"AnimatorShowAsyncNormal", true, false, false, Change::ShowAsync,
                                   false, true},
                      ColliderCase{"AnimatorHideAsyncInverted", true, true, true, Change::HideAsync,
                                   false, true}),
    [](const ::testing::TestParamInfo<ColliderCase>& param) {
      return std::string(param.param.name);
    });

TEST_F(ObjectsTest, InitializeSetsTheColliderAsConfiguredAndItCanBeSwitchedByHand) {
  // Both values are tried, so neither can pass merely by being the default.
  for (const bool initial : {false, true}) {
    engine::SceneObject& object = engine::SceneObject::Create("Piece");
    object.AddComponent<engine::BoxCollider2D>();
    auto& piece = object.AddComponent<AnimatedCollider2DObject>();
    piece.SetInitialColliderEnabled(initial);
    piece.Initialize();
    EXPECT_EQ(piece.ColliderEnabled(), initial);
    piece.SetColliderEnabled(!initial);
    // Reads the engine's collider itself, to show that the switch reaches it.
    EXPECT_EQ(piece.Collider()->enabled(), !initial);
  }
}

}  // namespace
}  // namespace TuffinWickley::Minigames::testing
