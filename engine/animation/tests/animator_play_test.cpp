/*
 * Checks which state Animator::Play selects, when the switch takes effect and what
 * GetCurrentStateInfo reports afterwards. The tests request a change, run an evaluation with
 * Update or Step, then read the result. Play leaves only a request behind, so a read made before
 * the evaluation still shows the old state. Update(0.0f) applies a request without advancing time,
 * which keeps the expected normalized times free of an extra step.
 */
#include <gtest/gtest.h>

#include "animation_test_support.h"

namespace engine::animation_test {
namespace {

class PlayTest : public AnimatorTest {
 protected:
  // Idle comes first and is the state a new animator reports, so the tests rely on this order. The
  // calls after a State configure that state. The two EndSubMachine calls close Tricks and then
  // Jumps, which gives Flip the path "Base Layer.Jumps.Tricks.Flip".
  std::shared_ptr<const AnimatorGraph> Graph() {
    return AnimatorGraphBuilder()
        .Float("Speed", 1.0f)
        .Float("IdleCycleOffset", 0.0f)
        .Layer("Base Layer")
        .State("Idle", 2.0f)
        .Loop()
        .Tag("Calm")
        .CycleOffsetParam("IdleCycleOffset")
        .State("Run", 0.5f)
        .Loop()
        .Speed(2.0f)
        .SpeedParam("Speed")
        .SubMachine("Jumps")
        .State("High")
        .CycleOffset(0.25f)
        .SubMachine("Tricks")
        .State("Flip")
        .EndSubMachine()
        .EndSubMachine()
        .Build();
  }
};

TEST_F(PlayTest, HashesAreCrc32OfTheUtf8BytesAsSignedInts) {
  EXPECT_EQ(Animator::StringToHash("Base Layer.Idle"), 1432961145);
  EXPECT_EQ(Animator::StringToHash("Idle"), 2081823275);
  EXPECT_EQ(Animator::StringToHash(""), 0);
  EXPECT_LT(Animator::StringToHash("IsShowed"), 0) << "values above 2^31 read as negative ints";
  // 0xCD8629EF is 3448121839, too large for a signed int, so the cast wraps it to 3448121839 -
  // 4294967296 = -846845457.
  EXPECT_EQ(Animator::StringToHash("IsShowed"), static_cast<int>(0xCD8629EFu));
}

TEST_F(PlayTest, StateInfoCarriesHashesOfThePathTheNameAndTheTag) {
  Animator& animator = MakeAnimator(Graph());
  // Read before any evaluation: the default state must already be reported.
  const AnimatorStateInfo idle = animator.GetCurrentStateInfo(0);
  EXPECT_EQ(idle.fullPathHash, 1432961145);
  EXPECT_EQ(idle.shortNameHash, 2081823275);
  EXPECT_TRUE(idle.IsName("Idle"));
  EXPECT_TRUE(idle.IsName("Base Layer.Idle"));
  EXPECT_FALSE(idle.IsName("Run"));
  EXPECT_TRUE(idle.IsTag("Calm"));
  EXPECT_FLOAT_EQ(idle.length, 2.0f);
  EXPECT_TRUE(idle.loop);

  // A state two sub-machines down: the full path names every level, the short name only itself.
  animator.Play("Flip");
  animator.Update(0.0f);
  const AnimatorStateInfo flip = animator.GetCurrentStateInfo(0);
  EXPECT_EQ(flip.fullPathHash, Animator::StringToHash("Base Layer.Jumps.Tricks.Flip"));
  EXPECT_EQ(flip.shortNameHash, Animator::StringToHash("Flip"));
  EXPECT_EQ(testing::AnimatorView::CurrentStatePath(animator), "Base Layer.Jumps.Tricks.Flip");
  EXPECT_TRUE(animator.HasState(0, Animator::StringToHash("Flip")));
  EXPECT_TRUE(animator.HasState(0, Animator::StringToHash("Base Layer.Jumps.High")));
  // A partial path matches neither the short name "High" nor the full path, which starts with the
  // layer name.
  EXPECT_FALSE(animator.HasState(0, Animator::StringToHash("Jumps.High")));
  // The graph has one layer, so index 1 is out of range and must answer false even for a name that
  // exists on layer 0.
  EXPECT_FALSE(animator.HasState(1, Animator::StringToHash("Idle")));
}

TEST_F(PlayTest, PlayActsAtTheNextEvaluationNotInsideTheCall) {
  Animator& animator = MakeAnimator(Graph());
  animator.Play("Run");
  EXPECT_EQ(Current(animator), "Idle");
  Step();  // the animation phase of the frame applies it
  EXPECT_EQ(Current(animator), "Run");

  // The hash of a full path selects a state just as its short name does. The time is normalized:
  // 0.5 of the 2 s Idle is 1 s in.
  animator.Play(Animator::StringToHash("Base Layer.Idle"), 0, 0.5f);
  EXPECT_EQ(Current(animator), "Run");
  animator.Update(0.0f);
  EXPECT_EQ(Current(animator), "Idle");
  EXPECT_FLOAT_EQ(animator.GetCurrentStateInfo(0).normalizedTime, 0.5f);
}

TEST_F(PlayTest, PlayWithoutATimeKeepsAPlayingStateGoingAndStartsAnotherAtItsOffset) {
  Animator& animator = MakeAnimator(Graph());
  animator.Update(1.0f);  // Idle at 0.5
  // Idle is already current and no time is given, so the request must leave it at 1 s / 2 s = 0.5
  // instead of restarting it.
  animator.Play("Idle");
  animator.Update(0.0f);
  EXPECT_FLOAT_EQ(animator.GetCurrentStateInfo(0).normalizedTime, 0.5f);

  animator.Play("High");
  animator.Update(0.0f);
  EXPECT_EQ(Current(animator), "High");
  EXPECT_FLOAT_EQ(animator.GetCurrentStateInfo(0).normalizedTime, 0.25f) << "its cycle offset";

  animator.Play("High", 0, 0.75f);  // an explicit time restarts even the current state
  animator.Update(0.0f);
  EXPECT_FLOAT_EQ(animator.GetCurrentStateInfo(0).normalizedTime, 0.75f);
}

TEST_F(PlayTest, TheLastPlayBeforeAnEvaluationWinsAndAnUnknownStateIsIgnoredWithOneWarning) {
  Animator& animator = MakeAnimator(Graph());
  animator.Play("Run");
  animator.Play("High");
  // A request that names no state must not clear the pending one for High. It is made twice to
  // show that the warning is logged once.
  animator.Play("Nowhere");
  animator.Play("Nowhere");
  // Idle exists on layer 0 but there is no layer 3, so this request fails too, with a warning that
  // names the layer.
  animator.Play("Idle", 3);
  animator.Update(0.0f);
  EXPECT_EQ(Current(animator), "High");
  EXPECT_EQ(CountLogs(LogLevel::Warning, "Animator state 'Nowhere' not found"), 1u);
  EXPECT_EQ(CountLogs(LogLevel::Warning, "Animator state 'Idle' not found on layer 3"), 1u);
}

TEST_F(PlayTest, PlayDropsATransitionInProgress) {
  Animator& animator = MakeAnimator(AnimatorGraphBuilder()
                                        .Layer("Base Layer")
                                        .State("A")
                                        .State("B")
                                        .State("C")
                                        .Transition("A", "B")
                                        .If("Go")
                                        .Duration(1.0f)
                                        .Build());
  animator.SetBool("Go", true);
  animator.Update(0.1f);
  // An ASSERT, because without a running transition the checks below would pass without proving
  // anything.
  ASSERT_TRUE(animator.IsInTransition(0));
  animator.Play("C", 0, 0.0f);
  animator.Update(0.0f);
  EXPECT_EQ(Current(animator), "C");
  EXPECT_FALSE(animator.IsInTransition(0));
}

TEST_F(PlayTest, NormalizedTimeGrowsPastOneAndFollowsEverySpeedFactor) {
  Animator& animator = MakeAnimator(Graph());
  animator.Update(5.0f);  // 2 s state: 2.5 loops
  EXPECT_FLOAT_EQ(animator.GetCurrentStateInfo(0).normalizedTime, 2.5f);

  // Run: 0.5 s long, state speed 2, speed parameter 1.5, animator speed 0.5.
  animator.Play("Run", 0, 0.0f);
  animator.SetFloat("Speed", 1.5f);
  animator.SetSpeed(0.5f);
  // The pending Play is applied before time advances, so Run gets the whole step: 0.5 s * 0.5 =
  // 0.25 s of animator time, times 2 * 1.5 = 0.75 s of state time, over a length of 0.5 s = 1.5
  // loops.
  animator.Update(0.5f);
  const AnimatorStateInfo run = animator.GetCurrentStateInfo(0);
  EXPECT_FLOAT_EQ(run.normalizedTime, 0.5f * 0.5f * 2.0f * 1.5f / 0.5f);
  // The reported speed is the state speed times its parameter, 2 * 1.5; the animator's own 0.5 is
  // left out.
  EXPECT_FLOAT_EQ(run.speed, 3.0f);
}

TEST_F(PlayTest, TheDefaultStateStartsAtTheCycleOffsetSetBeforeTheFirstEvaluation) {
  Animator& animator = MakeAnimator(Graph());
  animator.SetFloat("IdleCycleOffset", 0.4f);  // as an offset component does when it loads
  animator.Update(0.0f);
  EXPECT_FLOAT_EQ(animator.GetCurrentStateInfo(0).normalizedTime, 0.4f);
}

TEST_F(PlayTest, AnAnimatorWithoutAGraphReportsNothingAndPlaysNothing) {
  SceneObject& object = SceneObject::Create("Bare");
  Animator& animator = object.AddComponent<Animator>();
  animator.Play("Idle");
  // Evaluated both by a direct call and by a frame, since neither may depend on a graph being
  // there.
  animator.Update(0.1f);
  Step();
  EXPECT_EQ(animator.layerCount(), 0);
  EXPECT_EQ(animator.GetCurrentStateInfo(0).fullPathHash, 0);
  EXPECT_FALSE(animator.IsInTransition(0));
  EXPECT_EQ(Current(animator), "");
}

}  // namespace
}  // namespace engine::animation_test
