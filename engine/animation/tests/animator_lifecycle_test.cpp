/*
 * Checks the animator within the engine's frame loop: when it is evaluated, which clock it
 * follows, and what is kept or lost when it is disabled, deactivated or destroyed. Most tests make
 * an animator from the fixture's two-state graph, set its parameters, run frames with Step and
 * look at the current state, the normalized time and the journal. Warnings about wrong parameter
 * names and types are counted as well.
 */
#include <gtest/gtest.h>

#include "animation_test_support.h"
#include "engine/core/destroy.h"
#include "engine/core/time.h"

namespace engine::animation_test {
namespace {

class LifecycleTest : public AnimatorTest {
 protected:
  // Each call builds a new graph that starts in Hided. Level defaults to 3, so a reset can be told
  // from a value set by a test. The states have no clip and play as if 1 s long, which makes 30
  // frames come out as 0.5.
  std::shared_ptr<const AnimatorGraph> Graph() {
    return AnimatorGraphBuilder()
        .Bool("IsShowed")
        .Int("Level", 3)
        .Layer("Base Layer")
        .State("Hided")
        .Behaviour<RecordingBehaviour>()
        .State("Showed")
        .Loop()
        .Behaviour<RecordingBehaviour>()
        .Transition("Hided", "Showed")
        .If("IsShowed")
        .Transition("Showed", "Hided")
        .IfNot("IsShowed")
        .Build();
  }
};

TEST_F(LifecycleTest, TheEngineEvaluatesLiveAnimatorsEveryFrame) {
  Animator& animator = MakeAnimator(Graph());
  animator.SetBool("IsShowed", true);
  // Setting a parameter does not move the state by itself; the next frame does.
  EXPECT_EQ(Current(animator), "Hided");
  Step();
  EXPECT_EQ(Current(animator), "Showed");
  Step(30);
  // The frame that took the transition adds nothing to Showed: the 30 frames after it make exactly
  // 0.5.
  EXPECT_NEAR(animator.GetCurrentStateInfo(0).normalizedTime, 0.5f, 1e-4f);
}

TEST_F(LifecycleTest, ScaledTimeStopsWithTheTimeScaleUnscaledTimeGoesOn) {
  Animator& scaled = MakeAnimator(Graph(), "Scaled");
  Animator& unscaled = MakeAnimator(Graph(), "Unscaled");
  unscaled.SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
  // The time scale is global, so it is set back at the end for the tests that follow.
  Time::SetTimeScale(0.0);
  Step(30);
  EXPECT_FLOAT_EQ(scaled.GetCurrentStateInfo(0).normalizedTime, 0.0f);
  EXPECT_NEAR(unscaled.GetCurrentStateInfo(0).normalizedTime, 0.5f, 1e-4f);
  Time::SetTimeScale(1.0);
}

TEST_F(LifecycleTest, DisablingWithoutKeepStateResetsStateAndParameters) {
  Animator& animator = MakeAnimator(Graph());
  animator.SetBool("IsShowed", true);
  animator.SetInteger("Level", 9);
  Step(10);
  ASSERT_EQ(Current(animator), "Showed");

  // The reset happens within this call: the checks below run without another frame.
  animator.SetEnabled(false);
  EXPECT_EQ(Current(animator), "Hided");
  EXPECT_FALSE(animator.GetBool("IsShowed"));
  EXPECT_EQ(animator.GetInteger("Level"), 3);

  // Drops the entries from before the restart, so that only the new enter is left to compare.
  Journal().clear();
  animator.SetEnabled(true);
  Step();
  EXPECT_EQ(Current(animator), "Hided");
  EXPECT_EQ(Journal(), (std::vector<std::string>{"enter Hided layer 0"})) << "entered afresh";
}

TEST_F(LifecycleTest, DeactivatingTheObjectCountsAsDisabling) {
  Animator& animator = MakeAnimator(Graph());
  animator.SetBool("IsShowed", true);
  Step();
  animator.sceneObject().SetActive(false);
  Step(5);
  animator.sceneObject().SetActive(true);
  EXPECT_EQ(Current(animator), "Hided");
  EXPECT_FALSE(animator.GetBool("IsShowed"));
}

TEST_F(LifecycleTest, KeepStateOnDisableKeepsEverythingAndTimeStandsStill) {
  Animator& animator = MakeAnimator(Graph());
  animator.SetKeepStateOnDisable(true);
  animator.SetBool("IsShowed", true);
  Step(31);  // in Showed for 30 frames
  const float before = animator.GetCurrentStateInfo(0).normalizedTime;

  animator.sceneObject().SetActive(false);
  // A full second while inactive. If time caught up on return, the value would be about 1.5
  // instead of 0.5.
  Step(60);
  animator.sceneObject().SetActive(true);
  EXPECT_EQ(Current(animator), "Showed");
  EXPECT_TRUE(animator.GetBool("IsShowed"));
  EXPECT_FLOAT_EQ(animator.GetCurrentStateInfo(0).normalizedTime, before);

  Journal().clear();
  Step();
  EXPECT_TRUE(Journal().empty()) << "no state was left or entered again";
  // Play goes on from the kept time with the first frame.
  EXPECT_GT(animator.GetCurrentStateInfo(0).normalizedTime, before);
}

TEST_F(LifecycleTest, AMissingParameterIsLoggedOncePerName) {
  Animator& animator = MakeAnimator(Graph());
  for (int i = 0; i < 3; ++i) {
    animator.SetBool("IsShown", true);
    // Shares its warning with the SetBool above, since the count goes by name and not by the
    // method called.
    animator.SetTrigger("IsShown");
    static_cast<void>(animator.GetFloat("Speed"));
    // Only the id is known here, so the warning shows the number in place of a name.
    animator.SetInteger(Animator::StringToHash("Missing"), 1);
  }
  EXPECT_EQ(CountLogs(LogLevel::Warning, "Animator parameter 'IsShown' not found"), 1u);
  EXPECT_EQ(CountLogs(LogLevel::Warning, "Animator parameter 'Speed' not found"), 1u);
  EXPECT_EQ(CountLogs(LogLevel::Warning, "Animator parameter '" +
                                             std::to_string(Animator::StringToHash("Missing")) +
                                             "' not found"),
            1u);

  // A parameter of another type is not set, with its own single warning.
  animator.SetFloat("IsShowed", 1.0f);
  // Repeated to show that the type warning, too, comes only once.
  animator.SetFloat("IsShowed", 1.0f);
  EXPECT_FALSE(animator.GetBool("IsShowed"));
  EXPECT_EQ(CountLogs(LogLevel::Warning, "Animator parameter 'IsShowed' is a Bool, not a Float"),
            1u);
  // Three unknown parameters and one wrong type make four, so nothing else was warned about.
  EXPECT_EQ(logs().Count(LogLevel::Warning), 4u);
}

TEST_F(LifecycleTest, ParametersWorkByIdAsByName) {
  Animator& animator = MakeAnimator(Graph());
  // The id is simply the hash of the name, so it can be computed without asking the animator.
  const int id = Animator::StringToHash("IsShowed");
  animator.SetBool(id, true);
  EXPECT_TRUE(animator.GetBool("IsShowed"));
  EXPECT_EQ(animator.GetInteger(Animator::StringToHash("Level")), 3);
}

TEST_F(LifecycleTest, DestroyedAnimatorsLeaveTheFrameAlone) {
  Animator& doomed = MakeAnimator(Graph(), "Doomed");
  Animator& other = MakeAnimator(Graph(), "Other");
  // Both animators exist by now and no frame has run yet. The frames that follow must still
  // evaluate the remaining one.
  Destroy(doomed.sceneObject());
  other.SetBool("IsShowed", true);
  Step(3);
  EXPECT_EQ(Current(other), "Showed");
}

TEST_F(LifecycleTest, AnAnimatorAddedToAnInactiveObjectStartsWhenTheObjectDoes) {
  SceneObject& object = SceneObject::Create("Later");
  // Done before the component is added, so that the animator's first enable comes only with
  // SetActive(true) below.
  object.SetActive(false);
  Animator& animator = object.AddComponent<Animator>();
  animator.SetGraph(Graph());
  animator.SetBool("IsShowed", true);
  // No evaluation takes place while the object is inactive, although the condition for leaving
  // Hided already holds.
  Step(5);
  EXPECT_EQ(Current(animator), "Hided");
  object.SetActive(true);
  Step();
  EXPECT_EQ(Current(animator), "Showed") << "a first enable does not reset what was set before";
}

}  // namespace
}  // namespace engine::animation_test
