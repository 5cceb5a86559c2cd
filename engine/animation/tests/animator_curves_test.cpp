/*
 * Checks how animation keys are evaluated and how clip curves reach the scene. The first tests
 * call EvaluateKeys directly with hand-computed values. The fixture tests build a clip, put it in
 * a one-layer graph, advance the animator with Update or Step, and then read the animated
 * transforms, recorder fields and active flags. Elapsed time adds up over the calls within a test,
 * so each expectation depends on the updates before it.
 */
#include <gtest/gtest.h>

#include "animation_test_support.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace engine::animation_test {
namespace {

struct KeyCase {
  KeyInterpolation interpolation;
  float time;
  float expected;
};

class KeyInterpolationCases : public ::testing::TestWithParam<KeyCase> {};

// Outside the key range the nearest end value holds: t=-1 gives 0 and t=5 gives 10.
TEST_P(KeyInterpolationCases, EvaluateBetweenAndBeyondTheKeys) {
  // 0 at t=0 rising to 10 at t=1, then 10 held to t=2; hermite tangents flat at both ends.
  const std::vector<Keyframe> keys = {
      {0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 10.0f, 0.0f, 0.0f}, {2.0f, 10.0f}};
  const KeyCase& c = GetParam();
  EXPECT_NEAR(EvaluateKeys(keys, c.interpolation, c.time), c.expected, 1e-4f);
}

// The two Step cases pin the switch to the key's own instant: 0.99 still gives 0, 1.0 already
// gives 10. For Hermite at 0.25, 3 * 0.0625 - 2 * 0.015625 = 0.15625, times the rise of 10.
INSTANTIATE_TEST_SUITE_P(Keys, KeyInterpolationCases,
                         ::testing::Values(KeyCase{KeyInterpolation::Step, 0.99f, 0.0f},
                                           KeyCase{KeyInterpolation::Step, 1.0f, 10.0f},
                                           KeyCase{KeyInterpolation::Linear, 0.25f, 2.5f},
                                           KeyCase{KeyInterpolation::Hermite, 0.5f, 5.0f},
                                           KeyCase{KeyInterpolation::Hermite, 0.25f,
                                                   1.5625f},  // smoothstep: 3s^2 - 2s^3
                                           KeyCase{KeyInterpolation::Linear, -1.0f, 0.0f},
                                           KeyCase{KeyInterpolation::Linear, 5.0f, 10.0f}));

TEST(KeyInterpolation, HermiteTangentsAreInValuePerSecond) {
  // A straight line of slope 2 over a 3 s segment stays straight with tangents 2.
  const std::vector<Keyframe> keys = {{0.0f, 0.0f, 2.0f, 2.0f}, {3.0f, 6.0f, 2.0f, 2.0f}};
  // At s = 1/3 the tangents must be scaled by the 3 s segment length to give 2. Used unscaled,
  // they would give 46/27, about 1.70.
  EXPECT_NEAR(EvaluateKeys(keys, KeyInterpolation::Hermite, 1.0f), 2.0f, 1e-4f);
  // An empty key list evaluates to 0.
  EXPECT_FLOAT_EQ(EvaluateKeys({}, KeyInterpolation::Linear, 1.0f), 0.0f);
}

class CurvesTest : public AnimatorTest {};

TEST_F(CurvesTest, CurvesDriveActivityTransformAndRegisteredFields) {
  // An empty path addresses the animator's own object, other paths its descendants. The recorder
  // is named both as Tests.EventRecorder and as plain EventRecorder. The last two curves have no
  // target, and the others must still apply.
  auto clip =
      AnimationClipBuilder("Show", 1.0f)
          .Curve("Root", "active", KeyInterpolation::Step, {{0.0f, 0.0f}, {0.5f, 1.0f}})
          .Curve("Root/Icon", "localPosition.y", KeyInterpolation::Linear,
                 {{0.0f, 0.0f}, {1.0f, 4.0f}})
          .Curve("Root/Icon", "localScale.x", KeyInterpolation::Linear,
                 {{0.0f, 1.0f}, {1.0f, 3.0f}})
          .Curve("", "localEulerAngles.z", KeyInterpolation::Linear, {{0.0f, 0.0f}, {1.0f, 90.0f}})
          .Curve("", "Tests.EventRecorder.amount", KeyInterpolation::Linear,
                 {{0.0f, 0.0f}, {1.0f, 1.0f}})
          .Curve("", "EventRecorder.count", KeyInterpolation::Linear, {{0.0f, 0.0f}, {1.0f, 10.0f}})
          .Curve("", "EventRecorder.flag", KeyInterpolation::Step, {{0.0f, 0.0f}, {0.5f, 1.0f}})
          .Curve("", "EventRecorder.tint.a", KeyInterpolation::Linear, {{0.0f, 1.0f}, {1.0f, 0.0f}})
          .Curve("Nowhere", "active", KeyInterpolation::Step, {{0.0f, 0.0f}})
          .Curve("", "EventRecorder.missing", KeyInterpolation::Step, {{0.0f, 0.0f}})
          .Build();
  Animator& animator = MakeAnimator(
      AnimatorGraphBuilder().Layer("Base Layer").State("Show", clip).Build(), "Window");
  // The recorder and the children are added after the animator is made, so the curves must be able
  // to find them at the first Update.
  EventRecorder& recorder = animator.sceneObject().AddComponent<EventRecorder>();
  SceneObject& root = SceneObject::Create("Root", animator.transform());
  SceneObject& icon = SceneObject::Create("Icon", root.transform());

  // Taken before the update, because the check below only asks that the version has changed.
  const std::uint64_t fields = World::fieldsVersion();
  animator.Update(0.25f);
  EXPECT_NE(World::fieldsVersion(), fields) << "fields written past their setters are told";
  EXPECT_FALSE(root.activeSelf());
  // Root has just been switched off, yet the icon under it is still animated: a quarter of the way
  // from 0 to 4 is 1.
  EXPECT_NEAR(icon.transform().localPosition().y, 1.0f, 1e-5f);
  EXPECT_NEAR(icon.transform().localScale().x, 1.5f, 1e-5f);
  EXPECT_NEAR(animator.transform().localEulerAngles().z, 22.5f, 1e-3f);
  EXPECT_NEAR(recorder.amount, 0.25f, 1e-5f);
  // Truncation, or rounding halves to even, would give 2 here.
  EXPECT_EQ(recorder.count, 3) << "2.5 rounds to the nearest int";
  EXPECT_FALSE(recorder.flag);
  EXPECT_NEAR(recorder.tint.a, 0.75f, 1e-5f);

  // Now at 0.75 s, past the step keys at 0.5 s, so both switches are on.
  animator.Update(0.5f);
  EXPECT_TRUE(root.activeSelf());
  EXPECT_TRUE(recorder.flag);
  EXPECT_NEAR(recorder.amount, 0.75f, 1e-5f);

  animator.Update(1.0f);  // a one-shot clip holds its last pose
  EXPECT_NEAR(icon.transform().localPosition().y, 4.0f, 1e-5f);
}

TEST_F(CurvesTest, ATransitionBlendsTheCurvesBothStatesAnimate) {
  auto low = AnimationClipBuilder("Low", 1.0f)
                 .Curve("", "localPosition.x", KeyInterpolation::Step, {{0.0f, 0.0f}})
                 .Build();
  auto high = AnimationClipBuilder("High", 1.0f)
                  .Curve("", "localPosition.x", KeyInterpolation::Step, {{0.0f, 10.0f}})
                  .Build();
  Animator& animator = MakeAnimator(AnimatorGraphBuilder()
                                        .Layer("Base Layer")
                                        .State("Low", low)
                                        .State("High", high)
                                        .Transition("Low", "High")
                                        .If("Up")
                                        .Duration(1.0f)
                                        .Build());
  // Without this the condition on Up would not hold and Low would go on playing.
  animator.SetBool("Up", true);
  animator.Update(0.1f);  // the transition starts
  // Only this step counts towards the 1 s blend: a weight of 0.25 between 0 and 10 gives 2.5. If
  // the 0.1 s of the starting step counted too, the result would be 3.5.
  animator.Update(0.25f);
  EXPECT_NEAR(animator.transform().localPosition().x, 2.5f, 1e-4f);
  animator.Update(0.75f);
  EXPECT_NEAR(animator.transform().localPosition().x, 10.0f, 1e-4f);
}

TEST_F(CurvesTest, AClipThatDeactivatesItsOwnObjectStopsTheAnimator) {
  auto clip = AnimationClipBuilder("Vanish", 1.0f)
                  .Curve("", "active", KeyInterpolation::Step, {{0.0f, 1.0f}, {0.5f, 0.0f}})
                  .Event(0.9f, "Mark")
                  .Build();
  Animator& animator =
      MakeAnimator(AnimatorGraphBuilder().Layer("Base Layer").State("Vanish", clip).Build());
  animator.sceneObject().AddComponent<EventRecorder>();
  // A frame is 1/60 s, so 40 frames reach about 0.67 s: past the key that switches the object off,
  // but short of the event at 0.9 s.
  Step(40);
  EXPECT_FALSE(animator.sceneObject().activeSelf());
  // A running animator would be at about 1.33 s by now and would have sent Mark, so the empty
  // journal shows that it stopped.
  Step(40);
  EXPECT_TRUE(Journal().empty());
}

}  // namespace
}  // namespace engine::animation_test
