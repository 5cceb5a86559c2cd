/*
 * Drives AnimatedObject frame by frame along its two ways of showing and hiding: scaling a child
 * "Group", and switching the states of an animator graph. A test builds a piece with the fixture's
 * Piece, starts a change, steps the engine, and reads both the promise and what the piece looks
 * like by then. Failure cases and the plain parameter setters are covered at the end.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/destroy.h"
#include "engine/core/scene_object.h"
#include "engine/math/vec3.h"
#include "minigames/framework/objects/animated_collider2d_object.h"
#include "minigames/framework/objects/animated_object.h"
#include "objects_fixture.h"

namespace TuffinWickley::Minigames::testing {
namespace {

using Components::AnimatedCollider2DObject;
using Components::AnimatedObject;

// A test body is no coroutine and cannot await, so it polls the awaiter between steps.
bool Done(const AnimatedObject::Promise& promise) { return promise.GetAwaiter().IsCompleted(); }

TEST_F(ObjectsTest, GroupPathGrowsFromNothingWithAnOvershootAndShrinksAway) {
  AnimatedObject& piece = Piece<AnimatedObject>(false, false);
  engine::Transform& group = *piece.GroupTransform();
  EXPECT_FALSE(group.sceneObject().activeSelf());
  EXPECT_EQ(group.localScale(), engine::Vec3::zero);

  const AnimatedObject::Promise shown = piece.ShowAsync();
  EXPECT_TRUE(group.sceneObject().activeSelf());
  float largest = 0.0f;
  int frames = 0;
  // The limit of 120 frames ends the loop when the promise never completes; the assertion below it
  // then reports the failure.
  while (!Done(shown) && frames < 120) {
    Step();
    ++frames;
    largest = std::max(largest, group.localScale().x);
  }
  ASSERT_TRUE(Done(shown));
  // Half a second is 30 frames at 60 a second, and the tolerance of one and a half frames accepts
  // 29 to 31.
  EXPECT_NEAR(frames / 60.0, 0.5, 1.5 / 60.0);
  EXPECT_GT(largest, 1.01f) << "OutBack overshoots before it settles";
  EXPECT_EQ(group.localScale(), engine::Vec3::one);

  // With a quarter of a second to run, the hide is still under way at 0.1 seconds, which is where
  // the next checks look.
  const AnimatedObject::Promise hidden = piece.HideAsync(0.25f);
  StepSeconds(0.1);
  EXPECT_FALSE(Done(hidden));
  EXPECT_TRUE(group.sceneObject().activeSelf()) << "active while it shrinks";
  ASSERT_TRUE(StepUntil([&] { return Done(hidden); }));
  EXPECT_FALSE(group.sceneObject().activeSelf());
  EXPECT_EQ(group.localScale(), engine::Vec3::zero);

  // No step follows, so the plain Show has to set the full scale itself.
  piece.Show();
  EXPECT_TRUE(group.sceneObject().activeSelf());
  EXPECT_EQ(group.localScale(), engine::Vec3::one);
}

TEST_F(ObjectsTest, GroupPathStartsAsInitialVisibleSays) {
  AnimatedObject& piece = Piece<AnimatedObject>(false, true);
  EXPECT_TRUE(piece.GroupTransform()->sceneObject().activeSelf());
  EXPECT_EQ(piece.GroupTransform()->localScale(), engine::Vec3::one);
}

TEST_F(ObjectsTest, APieceDestroyedWhileHidingCompletesWithoutTouchingIt) {
  AnimatedObject& piece = Piece<AnimatedObject>(false, true);
  const AnimatedObject::Promise hidden = piece.HideAsync();
  Step();
  // Destroyed one frame into the hide: the promise still has to complete, or whoever awaits it
  // would hang.
  engine::Destroy(piece.sceneObject());
  ASSERT_TRUE(StepUntil([&] { return Done(hidden); }, 5));
}

TEST_F(ObjectsTest, ShowingBeforeInitializeOrWithoutTheContentItNeedsFails) {
  engine::SceneObject& bare = engine::SceneObject::Create("Bare");
  AnimatedObject& noGroup = bare.AddComponent<AnimatedObject>();
  noGroup.SetUsingAnimator(false);
  // Initialize has not run yet. The next call fails after it has, because the object has no child
  // to scale.
  EXPECT_THROW(noGroup.Show(), std::logic_error);
  noGroup.Initialize();
  EXPECT_THROW(noGroup.Show(), std::logic_error) << "no child named Group";
  noGroup.SetUsingAnimator(true);
  EXPECT_THROW(noGroup.Hide(), std::logic_error) << "no animator";
  EXPECT_THROW(noGroup.AnimatorTrigger("Cut"), std::logic_error);
}

TEST_F(ObjectsTest, AnimatorPathShowsAtOnceAndWaitsForTheStateWhenAnimated) {
  AnimatedObject& piece = Piece<AnimatedObject>(true);
  engine::Animator& animator = *piece.Animator();
  EXPECT_TRUE(animator.keepStateOnDisable());
  EXPECT_TRUE(IsIn(animator, "Hidden"));

  piece.Show();
  EXPECT_TRUE(IsIn(animator, "Visible")) << "Show plays the state at once";
  EXPECT_TRUE(animator.GetBool("Visible"));
  piece.Hide();
  EXPECT_TRUE(IsIn(animator, "Hidden"));
  EXPECT_FALSE(animator.GetBool("Visible"));

  const AnimatedObject::Promise shown = piece.ShowAsync();
  EXPECT_FALSE(Done(shown));
  ASSERT_TRUE(StepUntil([&] { return Done(shown); }, 5));
  EXPECT_TRUE(IsIn(animator, "Visible"));

  // Resting in "Visible" already, the wait holds until the layer enters it anew.
  const AnimatedObject::Promise again = piece.ShowAsync();
  Step(5);
  EXPECT_FALSE(Done(again));
  // Lowering the bool by hand takes the layer back to "Hidden"; raising it again gives the fresh
  // entry that the promise is waiting for.
  animator.SetBool("Visible", false);
  Step(2);
  EXPECT_FALSE(Done(again));
  animator.SetBool("Visible", true);
  ASSERT_TRUE(StepUntil([&] { return Done(again); }, 5));

  const AnimatedObject::Promise hidden = piece.HideAsync();
  ASSERT_TRUE(StepUntil([&] { return Done(hidden); }, 5));
  EXPECT_TRUE(IsIn(animator, "Hidden"));
}

TEST_F(ObjectsTest, ParameterSettersCompleteAtOnceOrWhenTheWaitStateIsEntered) {
  AnimatedObject& piece = Piece<AnimatedObject>(true);
  engine::Animator& animator = *piece.Animator();
  EXPECT_TRUE(Done(piece.AnimatorTrigger("Cut")));
  // "Cutting" lasts a quarter of a second, 15 frames, so 30 steps leave room for the transitions
  // on both sides.
  Step(30);  // through "Cutting" to "Idle"
  ASSERT_TRUE(IsIn(animator, "Idle"));

  // The layer already rests in "Idle" here, so the promise must not complete before the cut has
  // run and "Idle" is entered again.
  const AnimatedObject::Promise cut = piece.AnimatorTrigger("Cut", "Idle");
  Step(2);
  EXPECT_TRUE(IsIn(animator, "Cutting"));
  EXPECT_FALSE(Done(cut));
  ASSERT_TRUE(StepUntil([&] { return Done(cut); }, 30));
  EXPECT_TRUE(IsIn(animator, "Idle"));

  // The graph leaves "Idle" only through "Cut", so the layer is put in "Hidden" by hand to let the
  // bool lead to "Visible".
  animator.Play("Hidden");
  Step();
  const AnimatedObject::Promise opened = piece.AnimatorBool("Visible", true, "Visible");
  ASSERT_TRUE(StepUntil([&] { return Done(opened); }, 5));
  EXPECT_TRUE(Done(piece.AnimatorInteger("Mood", 3)));
  EXPECT_EQ(animator.GetInteger("Mood"), 3);
  EXPECT_TRUE(Done(piece.AnimatorFloat("Speed", 0.5f)));
  EXPECT_EQ(animator.GetFloat("Speed"), 0.5f);
}

}  // namespace
}  // namespace TuffinWickley::Minigames::testing
