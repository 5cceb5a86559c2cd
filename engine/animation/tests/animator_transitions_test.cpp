/*
 * Checks when the transitions of an animator graph fire, in what order they are tried and what
 * they leave behind. A test builds a small graph, sets parameters, runs Update and reads the
 * current state. An Update advances the playing state first and tests transitions afterwards, so a
 * state entered by a transition stands at time 0 until the next Update. States built without a
 * length last 1 s, which makes seconds and normalized time equal for them. RecordingBehaviour
 * writes enter and exit calls to the Journal, where their order can be compared.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "animation_test_support.h"

namespace engine::animation_test {
namespace {

// Adds nothing to AnimatorTest; it gives these tests a suite name of their own.
class TransitionsTest : public AnimatorTest {};

// One row of the condition table: a parameter type, a condition on it, the value it is given and
// whether the transition must fire.
struct ConditionCase {
  const char* label;
  ConditionMode mode;
  AnimatorParameterType type;
  // The If and IfNot rows pass 0 here, as those modes test a set or clear parameter and compare
  // with no number.
  float threshold;
  float value;  // set before the evaluation (as bool, int or float)
  bool fires;
};

class ConditionModes : public AnimatorTest, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(ConditionModes, FireExactlyWhenTheConditionHolds) {
  const ConditionCase& c = GetParam();
  // Assembled by hand rather than with the builder, because the parameter type and the condition
  // mode come from the row.
  AnimatorGraph graph;
  AnimatorParameter parameter{"P", c.type};
  graph.parameters.push_back(parameter);
  AnimatorLayer layer;
  layer.name = "Base Layer";
  AnimatorState from;
  from.name = "From";
  // The fields after the conditions keep their defaults, so the condition alone decides and the
  // switch is complete within one Update.
  from.transitions.push_back(
      AnimatorTransition{"To", {AnimatorCondition{"P", c.mode, c.threshold}}});
  AnimatorState to;
  to.name = "To";
  // From is first and so is the default state. The states are copied here, so the transition has
  // to be added to From before this line.
  layer.states = {from, to};
  graph.layers.push_back(layer);
  Animator& animator = MakeAnimator(std::make_shared<const AnimatorGraph>(graph));

  switch (c.type) {
    case AnimatorParameterType::Bool:
      animator.SetBool("P", c.value != 0.0f);
      break;
    case AnimatorParameterType::Int:
      animator.SetInteger("P", static_cast<int>(c.value));
      break;
    case AnimatorParameterType::Float:
      animator.SetFloat("P", c.value);
      break;
    case AnimatorParameterType::Trigger:
      // A trigger can be set but takes no value, so the "trigger clear" row simply leaves it
      // alone.
      if (c.value != 0.0f) animator.SetTrigger("P");
      break;
  }
  animator.Update(0.01f);
  EXPECT_EQ(Current(animator), c.fires ? "To" : "From") << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    AllModes, ConditionModes,
    ::testing::Values(
        ConditionCase{"If bool set", ConditionMode::If, AnimatorParameterType::Bool, 0, 1, true},
        ConditionCase{"If bool clear", ConditionMode::If, AnimatorParameterType::Bool, 0, 0, false},
        ConditionCase{"IfNot bool clear", ConditionMode::IfNot, AnimatorParameterType::Bool, 0, 0,
                      true},
        ConditionCase{"IfNot bool set", ConditionMode::IfNot, AnimatorParameterType::Bool, 0, 1,
                      false},
        ConditionCase{"If trigger set", ConditionMode::If, AnimatorParameterType::Trigger, 0, 1,
                      true},
        ConditionCase{"If trigger clear", ConditionMode::If, AnimatorParameterType::Trigger, 0, 0,
                      false},
        ConditionCase{"Greater float above", ConditionMode::Greater, AnimatorParameterType::Float,
                      0.5f, 0.6f, true},
        ConditionCase{"Greater float equal", ConditionMode::Greater, AnimatorParameterType::Float,
                      0.5f, 0.5f, false},
        ConditionCase{"Less float below", ConditionMode::Less, AnimatorParameterType::Float, 0.5f,
                      0.4f, true},
        ConditionCase{"Less float equal", ConditionMode::Less, AnimatorParameterType::Float, 0.5f,
                      0.5f, false},
        ConditionCase{"Greater int above", ConditionMode::Greater, AnimatorParameterType::Int, 2, 3,
                      true},
        ConditionCase{"Greater int equal", ConditionMode::Greater, AnimatorParameterType::Int, 2, 2,
                      false},
        ConditionCase{"Less int below", ConditionMode::Less, AnimatorParameterType::Int, 2, 1,
                      true},
        ConditionCase{"Equals int equal", ConditionMode::Equals, AnimatorParameterType::Int, 3, 3,
                      true},
        ConditionCase{"Equals int other", ConditionMode::Equals, AnimatorParameterType::Int, 3, 4,
                      false},
        ConditionCase{"NotEqual int other", ConditionMode::NotEqual, AnimatorParameterType::Int, 3,
                      4, true},
        ConditionCase{"NotEqual int equal", ConditionMode::NotEqual, AnimatorParameterType::Int, 3,
                      3, false}),
    [](const ::testing::TestParamInfo<ConditionCase>& param) {
      // Test names may not contain spaces, so "If bool set" becomes "If_bool_set". Labels must
      // stay unique after this, as googletest rejects duplicate names.
      std::string name = param.param.label;
      for (char& ch : name) {
        if (ch == ' ') ch = '_';
      }
      return name;
    });

TEST_F(TransitionsTest, EveryConditionOfATransitionMustHold) {
  Animator& animator = MakeAnimator(AnimatorGraphBuilder()
                                        .Layer("Base Layer")
                                        .State("Idle")
                                        .State("Run")
                                        .Transition("Idle", "Run")
                                        .If("Moving")
                                        .Greater("Speed", 0.5f)
                                        .Build());
  animator.SetBool("Moving", true);
  // Moving holds, but Speed has not been set and is not above 0.5, so one condition out of two
  // must not be enough.
  animator.Update(0.01f);
  EXPECT_EQ(Current(animator), "Idle");
  animator.SetFloat("Speed", 1.0f);
  animator.Update(0.01f);
  EXPECT_EQ(Current(animator), "Run");
}

TEST_F(TransitionsTest, TransitionsAreTestedInListOrderAndOnlyTheFirstFires) {
  Animator& animator = MakeAnimator(AnimatorGraphBuilder()
                                        .Layer("Base Layer")
                                        .State("Idle")
                                        .State("A")
                                        .State("B")
                                        .Transition("Idle", "A")
                                        .If("Go")
                                        .Transition("Idle", "B")
                                        .If("Go")
                                        .Transition("A", "B")
                                        .If("Go")
                                        .Build());
  // A bool is not consumed and stays true, so after the switch to A the transition from A to B
  // holds as well. It still has to wait for the next Update.
  animator.SetBool("Go", true);
  animator.Update(0.01f);
  EXPECT_EQ(Current(animator), "A");  // one switch per evaluation
  animator.Update(0.01f);
  EXPECT_EQ(Current(animator), "B");
}

TEST_F(TransitionsTest, ATransitionConsumesOnlyTheTriggersItTested) {
  Animator& animator = MakeAnimator(AnimatorGraphBuilder()
                                        .Trigger("Jump")
                                        .Trigger("Wave")
                                        .Layer("Base Layer")
                                        .State("Idle")
                                        .State("Jumping")
                                        .State("Waving")
                                        .Transition("Idle", "Jumping")
                                        .If("Jump")
                                        .Transition("Jumping", "Waving")
                                        .If("Wave")
                                        .ExitTime(1.0f)
                                        .Build());
  // Both triggers are set before the first evaluation, so Wave is already waiting while Jump
  // fires.
  animator.SetTrigger("Jump");
  animator.SetTrigger("Wave");
  animator.Update(0.01f);
  EXPECT_EQ(Current(animator), "Jumping");
  // The wave trigger was not used by the jump and stays set until its transition can fire.
  animator.Update(0.5f);
  EXPECT_EQ(Current(animator), "Jumping");
  // Jumping was entered at 0 and reaches 0.5 + 0.6 = 1.1, past the exit time of 1.0, so the
  // waiting Wave trigger can fire now.
  animator.Update(0.6f);
  EXPECT_EQ(Current(animator), "Waving");

  // A consumed trigger does not fire again; a reset one never fires.
  animator.Play("Idle", 0, 0.0f);
  // Applies the Play first, so the next Update tests Idle's transitions with time moving. If Jump
  // were still set, Idle would be left again.
  animator.Update(0.0f);
  animator.Update(0.01f);
  EXPECT_EQ(Current(animator), "Idle");
  animator.SetTrigger("Jump");
  // Set by name and reset by hash: both must reach the same parameter.
  animator.ResetTrigger(Animator::StringToHash("Jump"));
  animator.Update(0.01f);
  EXPECT_EQ(Current(animator), "Idle");
}

TEST_F(TransitionsTest, AnyStateTransitionsComeFirstAndRestartTheirTargetOnlyWhenAllowed) {
  // "Hit" guards both Idle's own transition to Walk and an any-state transition to Hurt, so the
  // state reached shows which was tested first. Two any-state transitions lead to Hurt, and only
  // the one on "Again" may restart it.
  auto graph = AnimatorGraphBuilder()
                   .Trigger("Hit")
                   .Trigger("Again")
                   .Layer("Base Layer")
                   .State("Idle")
                   .Behaviour<RecordingBehaviour>()
                   .State("Walk")
                   .State("Hurt")
                   .Behaviour<RecordingBehaviour>()
                   .Transition("Idle", "Walk")
                   .If("Hit")
                   .AnyState("Hurt")
                   .If("Hit")
                   .AnyState("Hurt")
                   .If("Again")
                   .CanTransitionToSelf()
                   .Build();
  Animator& animator = MakeAnimator(graph);
  animator.SetTrigger("Hit");
  animator.Update(0.01f);
  EXPECT_EQ(Current(animator), "Hurt") << "the any-state transition wins over the state's own";

  // In Hurt, "Hit" cannot restart it; "Again" can.
  animator.SetTrigger("Hit");
  animator.Update(0.5f);
  // Time ran on from 0 to 0.5, so Hurt was not re-entered; a restart would have put it back to 0.
  EXPECT_NEAR(animator.GetCurrentStateInfo(0).normalizedTime, 0.5f, 1e-5f);
  // Drops the entries of the first switch, so the comparison below sees the restart alone.
  Journal().clear();
  animator.SetTrigger("Again");
  animator.Update(0.1f);
  EXPECT_EQ(Current(animator), "Hurt");
  // The 0.1 s step was spent before the restart, so the new run begins at exactly 0 and not at
  // 0.1.
  EXPECT_FLOAT_EQ(animator.GetCurrentStateInfo(0).normalizedTime, 0.0f);
  // A restart is a full leave and re-entry: the exit call comes first, then the enter call for the
  // same state.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"exit Hurt", "enter Hurt layer 0"}));
}

TEST_F(TransitionsTest, ExitTimeOnALoopingStateFiresOnlyWhereALoopPassesIt) {
  // A looping 1 s state with a bool-guarded exit at 0.5: the bool turned on after the crossing
  // of the first loop waits for the crossing of the second.
  Animator& animator = MakeAnimator(AnimatorGraphBuilder()
                                        .Layer("Base Layer")
                                        .State("Idle")
                                        .Loop()
                                        .State("Next")
                                        .Transition("Idle", "Next")
                                        .If("Go")
                                        .ExitTime(0.5f)
                                        .Build());
  // The crossing counts for the step that lands on 0.5, so it is used up here while the bool is
  // still clear.
  animator.Update(0.5f);  // lands exactly on 0.5 with the bool clear
  animator.SetBool("Go", true);
  animator.Update(0.1f);  // that crossing is over
  EXPECT_EQ(Current(animator), "Idle");
  animator.Update(0.3f);  // 0.9
  animator.Update(0.5f);  // 1.4: past the loop, not yet at 1.5
  EXPECT_EQ(Current(animator), "Idle");
  EXPECT_NEAR(animator.GetCurrentStateInfo(0).normalizedTime, 1.4f, 1e-5f);
  // From 1.4 to 1.6. An exit time below 1 comes round again in the next loop, at 1 + 0.5 = 1.5,
  // and this time the bool is set.
  animator.Update(0.2f);  // passes 1.5
  EXPECT_EQ(Current(animator), "Next");
}

TEST_F(TransitionsTest, ExitTimeAboveOneCountsWholeLoopsFirst) {
  Animator& animator = MakeAnimator(AnimatorGraphBuilder()
                                        .Layer("Base Layer")
                                        .State("Idle", 0.5f)
                                        .Loop()
                                        .State("Next")
                                        .Transition("Idle", "Next")
                                        .ExitTime(2.25f)
                                        .Build());
  // 1.1 s / 0.5 s = 2.2, just short of 2.25. If only the fraction 0.25 were compared, the state
  // would have been left in this step already.
  animator.Update(1.1f);  // 2.2 loops
  EXPECT_EQ(Current(animator), "Idle");
  // Adds 0.05 / 0.5 = 0.1 loops, which passes 2.25. The transition has no condition, so the exit
  // time alone fires it.
  animator.Update(0.05f);  // 2.3
  EXPECT_EQ(Current(animator), "Next");
}

TEST_F(TransitionsTest, ExitTimeOnAOneShotStateHoldsFromThereOn) {
  Animator& animator = MakeAnimator(AnimatorGraphBuilder()
                                        .Layer("Base Layer")
                                        .State("Showing", 0.5f)
                                        .State("Showed")
                                        .Transition("Showing", "Showed")
                                        .If("Ready")
                                        .ExitTime(1.0f)
                                        .Build());
  // 0.6 s / 0.5 s = 1.2: the exit time of 1.0 is passed while Ready is still clear.
  animator.Update(0.6f);
  EXPECT_EQ(Current(animator), "Showing");
  EXPECT_NEAR(animator.GetCurrentStateInfo(0).normalizedTime, 1.2f, 1e-5f) << "past 1, unlooped";
  animator.SetBool("Ready", true);
  // No crossing happens in this step, yet the transition fires. Without a loop, the exit time
  // stays met once it is passed, unlike in the looping case above.
  animator.Update(0.01f);
  EXPECT_EQ(Current(animator), "Showed");
}

TEST_F(TransitionsTest, AZeroDurationSwitchesAtOnceALongerOneKeepsTheSourceCurrent) {
  Animator& animator = MakeAnimator(AnimatorGraphBuilder()
                                        .Layer("Base Layer")
                                        .State("Idle")
                                        .Behaviour<RecordingBehaviour>()
                                        .State("Fade")
                                        .Behaviour<RecordingBehaviour>()
                                        .State("Gone")
                                        .Transition("Idle", "Fade")
                                        .If("Go")
                                        .Duration(0.25f)
                                        .Transition("Fade", "Gone")
                                        .If("Go")
                                        .Build());
  // Lets the default state be entered, so that its enter call is out of the journal before the
  // clear.
  animator.Update(0.0f);
  Journal().clear();
  animator.SetBool("Go", true);
  // This step only starts the fade. Its 0.1 s does not count towards the duration or the target's
  // time, which both run from the next Update.
  animator.Update(0.1f);
  EXPECT_EQ(Current(animator), "Idle");
  EXPECT_TRUE(animator.IsInTransition(0));
  EXPECT_TRUE(animator.GetNextStateInfo(0).IsName("Fade"));
  EXPECT_EQ(testing::AnimatorView::NextStateName(animator), "Fade");
  // The target is entered when the transition starts; the source has no exit call yet because it
  // is still current.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"enter Fade layer 0"}));

  animator.Update(0.2f);  // 0.2 s of 0.25 s
  EXPECT_EQ(Current(animator), "Idle");
  EXPECT_NEAR(animator.GetNextStateInfo(0).normalizedTime, 0.2f, 1e-5f);
  // 0.2 + 0.05 reaches the duration of 0.25 s, so the fade ends here and Fade becomes current. Go
  // is still true, but Fade's own transition has to wait for the next Update.
  animator.Update(0.05f);
  EXPECT_EQ(Current(animator), "Fade");
  EXPECT_FALSE(animator.IsInTransition(0));
  // With no transition running there is no next state, and the info comes back with a zero hash.
  EXPECT_EQ(animator.GetNextStateInfo(0).fullPathHash, 0);
  EXPECT_NEAR(animator.GetCurrentStateInfo(0).normalizedTime, 0.25f, 1e-5f)
      << "the target played from the start of the transition";
  EXPECT_EQ(Journal(), (std::vector<std::string>{"enter Fade layer 0", "exit Idle"}));

  animator.Update(0.01f);  // duration 0
  EXPECT_EQ(Current(animator), "Gone");
  EXPECT_FALSE(animator.IsInTransition(0));
}

TEST_F(TransitionsTest, LayersRunTheirOwnStateMachines) {
  Animator& animator = MakeAnimator(AnimatorGraphBuilder()
                                        .Layer("Base Layer")
                                        .State("Idle")
                                        .State("Run")
                                        .Transition("Idle", "Run")
                                        .If("Go")
                                        .Layer("Rotation", 0.0f)
                                        .State("Rotation_0")
                                        .State("Rotation_1")
                                        .Build());
  ASSERT_EQ(animator.layerCount(), 2);
  // The request for layer 1 and the parameter that moves layer 0 are both pending for one Update,
  // and neither may affect the other layer.
  animator.Play("Rotation_1", 1);
  animator.SetBool("Go", true);
  animator.Update(0.01f);
  EXPECT_EQ(Current(animator, 0), "Run");
  EXPECT_EQ(Current(animator, 1), "Rotation_1");
  // The full path starts with the name of the state's own layer, here "Rotation".
  EXPECT_TRUE(animator.GetCurrentStateInfo(1).IsName("Rotation.Rotation_1"));
  // An index past the last layer gives an info with a zero hash.
  EXPECT_EQ(animator.GetCurrentStateInfo(5).fullPathHash, 0);
}

}  // namespace
}  // namespace engine::animation_test
