/*
 * Checks the animator components against real animators, advancing frames with Step and reading
 * back parameters, speeds and current states. The tests separate what happens inside a call from
 * what needs a frame, and a parameter write from the state change that follows it. The last test
 * covers the state animator template through a small enum declared just above it.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/event/delegate.h"
#include "framework/async/promise.h"
#include "framework/services/components/scene/animator_idle_offset.h"
#include "framework/services/components/scene/animator_speed.h"
#include "framework/services/components/scene/bool_animator.h"
#include "framework/services/components/scene/state_animator.h"
#include "framework/services/components/scene/state_index_animator.h"
#include "framework/services/components/scene/trigger_animator.h"
#include "scene_fixture.h"

namespace Zarn::Core {
namespace {

using Asyncs::Promise;

class AnimatorComponentsTest : public testing::SceneComponentsTest {};

TEST_F(AnimatorComponentsTest, IdleOffsetsAndSpeedsAreSetWhenLoadedOrBeforeTheFirstFrame) {
  engine::SceneObject& fixed = Character("fixed");
  auto& offset = fixed.AddComponent<AnimatorIdleOffset>();
  // The fields are filled in before the object is activated, because Awake reads them at that
  // point.
  offset._animator = &AnimatorOf(fixed);
  offset._idleCycleOffset = 0.25f;
  fixed.AddComponent<AnimatorSpeed>()._speed = 1.5f;
  fixed.SetActive(true);
  EXPECT_FLOAT_EQ(AnimatorOf(fixed).GetFloat("IdleCycleOffset"), 0.25f) << "when loaded";
  EXPECT_FLOAT_EQ(AnimatorOf(fixed).speed(), 1.5f);

  engine::SceneObject& crowd = Character("crowd");
  std::vector<engine::SceneObject*> members;
  auto& offsets = crowd.AddComponent<AnimatorsRandomIdleOffset>();
  for (int i = 0; i < 3; ++i) {
    members.push_back(&Character("member " + std::to_string(i)));
    // The members are active before the crowd is, so an offset of 0 below shows that the crowd's
    // Start has not run, not that the members were asleep.
    members.back()->SetActive(true);
    offsets._animators.emplace_back(&AnimatorOf(*members.back()));
  }
  auto& random = crowd.AddComponent<AnimatorRandomIdleOffset>();
  random._animator = &AnimatorOf(crowd);
  crowd.AddComponent<RandomAnimatorSpeed>()._speed = RangeFloat(2.0f, 3.0f);
  crowd.SetActive(true);
  const float speed = AnimatorOf(crowd).speed();
  EXPECT_GE(speed, 2.0f) << "when loaded";
  EXPECT_LE(speed, 3.0f);
  EXPECT_FLOAT_EQ(AnimatorOf(crowd).GetFloat("IdleCycleOffset"), 0.0f)
      << "the random offsets wait for the first frame";
  for (engine::SceneObject* member : members) {
    EXPECT_FLOAT_EQ(AnimatorOf(*member).GetFloat("IdleCycleOffset"), 0.0f);
  }

  // The first frame runs Start, where the random offsets are drawn.
  Step();
  std::vector<float> seen;
  for (engine::SceneObject* member : members) {
    seen.push_back(AnimatorOf(*member).GetFloat("IdleCycleOffset"));
    EXPECT_GE(seen.back(), 0.0f);
    EXPECT_LE(seen.back(), 1.0f);
  }
  // One draw shared by the whole list would make these equal.
  EXPECT_TRUE(seen[0] != seen[1] && seen[1] != seen[2]) << "each animator draws its own";
  const float own = AnimatorOf(crowd).GetFloat("IdleCycleOffset");
  // Zero is excluded because it is the value seen before Start, so it would not prove that
  // anything was written.
  EXPECT_TRUE(own > 0.0f && own <= 1.0f);
}

TEST_F(AnimatorComponentsTest, ABoolAnimatorKeepsItsValueInTheAnimator) {
  engine::SceneObject& object = Character();
  auto& visible = object.AddComponent<BoolAnimator>();
  object.SetActive(true);
  Step();
  EXPECT_EQ(CurrentState(object), "Hidden");

  visible.SetValue(true);
  EXPECT_TRUE(visible.boolValue());
  Step();
  EXPECT_EQ(CurrentState(object), "Visible") << "through the animator's transition";

  visible.SetValueImmediately(false);
  // Checked before the next frame: the parameter changes inside the call, while the current state
  // is read only after a Step.
  EXPECT_FALSE(AnimatorOf(object).GetBool("Visible"));
  Step();
  EXPECT_EQ(CurrentState(object), "Hidden");

  visible._trueState = "One";  // no transition leads there: only playing it does
  visible.SetValueImmediately(true);
  Step();
  EXPECT_EQ(CurrentState(object), "One");
}

TEST_F(AnimatorComponentsTest, SetValueAsyncCompletesInALaterFrameEvenWhenTheStateIsCurrent) {
  engine::SceneObject& object = Character();
  auto& visible = object.AddComponent<BoolAnimator>();
  object.SetActive(true);
  Step();

  const Promise<> hide = visible.SetValueAsync(false);  // already hidden
  EXPECT_FALSE(hide.IsCompleted()) << "never inside the call";
  Step();
  EXPECT_TRUE(hide.IsCompleted());

  const Promise<> show = visible.SetValueAsync(true);
  // Leaves a few frames for the transition to reach the awaited state and for the wait to notice
  // it.
  Step(3);
  EXPECT_TRUE(show.IsCompleted());
  EXPECT_EQ(CurrentState(object), "Visible");

  engine::SceneObject& bare = engine::SceneObject::Create("no animator");
  const Promise<> failed = bare.AddComponent<BoolAnimator>().SetValueAsync(true);
  // No Step is needed here: the exception is thrown before the coroutine first suspends, so the
  // promise has already failed when the call returns.
  ASSERT_TRUE(failed.IsCompleted());
  EXPECT_THROW(failed.GetAwaiter().GetResult(), std::runtime_error) << "nothing to wait on";
}

TEST_F(AnimatorComponentsTest, RunAsyncCompletesOnceTheStartedStateHasFinished) {
  engine::SceneObject& object = Character();
  auto& run = object.AddComponent<TriggerAnimator>();
  object.SetActive(true);
  Step();

  const Promise<> running = run.RunAsync();
  Step(2);
  EXPECT_EQ(CurrentState(object), "Run");
  // The state is current but the promise is still pending, which tells waiting for the end from
  // waiting for the start.
  EXPECT_FALSE(running.IsCompleted());
  // The loop is bounded, so a promise that never completes fails the check below instead of
  // hanging the test.
  for (int i = 0; i < 30 && !running.IsCompleted(); ++i) Step();
  EXPECT_TRUE(running.IsCompleted());
  EXPECT_EQ(CurrentState(object), "Hidden");
}

TEST_F(AnimatorComponentsTest, AStateIndexAnimatorRaisesItsEventOnlyWhenTheIndexChanges) {
  engine::SceneObject& object = Character();
  auto& index = object.AddComponent<StateIndexAnimator>();
  object.SetActive(true);
  std::vector<int> raised;
  index.stateIndexChanged() +=
      engine::Lambda([&](StateIndexAnimator& sender, const StateIndexChangedArgs& args) {
        EXPECT_EQ(&sender, &index);
        raised.push_back(args.stateIndex);
      });

  // The parameter starts at 0, so this write changes nothing and must stay silent.
  index.SetStateIndex(0);
  EXPECT_TRUE(raised.empty()) << "the index the animator already has";
  index.SetStateIndex(2);
  EXPECT_EQ(index.GetStateIndex(), 2);
  index.SetStateImmediately(2, "One");
  Step();
  EXPECT_EQ(CurrentState(object), "One") << "the named state plays even at the same index";
  // Only the first move to 2 was reported; playing a state at the same index adds no second event.
  EXPECT_EQ(raised, (std::vector<int>{2}));
  index.SetStateImmediately(3, "Zero");
  // The event is raised inside the call, with no Step in between.
  EXPECT_EQ(raised, (std::vector<int>{2, 3}));
}

// None comes first and so has the value 0, which makes it the default that an unknown index maps
// to.
enum class Mood { None, Calm, Happy, Sad };

class MoodInfo : public StateAnimatorInfo<Mood> {
 public:
  MoodInfo(Mood mood, std::string name, int index)
      : StateAnimatorInfo(mood, std::move(name), index) {}
};

// Adds only a component type to the template, so the test exercises the template's own behaviour.
class MoodAnimator : public StateAnimator<Mood, MoodInfo> {
  ENGINE_COMPONENT(MoodAnimator, "Tests.MoodAnimator");
};

TEST_F(AnimatorComponentsTest, AStateAnimatorMapsStatesToIndicesAndReportsChanges) {
  engine::SceneObject& object = Character();
  auto& moods = object.AddComponent<MoodAnimator>();
  // The entries overlap on purpose: Happy and Sad share index 2, Calm and Sad share the state name
  // Zero, and None is listed at 7 so that index 0 belongs to no entry.
  moods._stateInfos = {{Mood::Calm, "Zero", 1},
                       {Mood::Happy, "One", 2},
                       {Mood::Sad, "Zero", 2},
                       {Mood::None, "Hidden", 7}};
  object.SetActive(true);
  std::vector<Mood> raised;
  moods.stateChanged() +=
      engine::Lambda([&](engine::Object& sender, const StateChangedArgs<Mood>& args) {
        EXPECT_EQ(&sender, &moods);
        raised.push_back(args.state);
      });

  EXPECT_EQ(moods.GetState(), Mood::None) << "index 0 is listed by no entry";
  // The parameter moves from 0 to 7, but both read as None, so the write happens without an event.
  moods.SetState(Mood::None);
  EXPECT_EQ(AnimatorOf(object).GetInteger("StateIndex"), 7);
  EXPECT_TRUE(raised.empty()) << "the default state was the previous one";

  // The event carries the requested Sad, while reading back finds index 2 and returns Happy, the
  // first entry with it.
  moods.SetState(Mood::Sad);
  EXPECT_EQ(moods.GetState(), Mood::Happy) << "two entries of index 2: the first wins";
  EXPECT_EQ(raised, (std::vector<Mood>{Mood::Sad}));
  // The previous state is read from the index, which already gives Happy, so the earlier request
  // for Sad does not count as a difference.
  moods.SetState(Mood::Happy);
  EXPECT_EQ(raised, (std::vector<Mood>{Mood::Sad})) << "Happy was already the state";

  // No entry uses 5, so any index written by the next call would show.
  AnimatorOf(object).SetInteger("StateIndex", 5);
  moods.SetStateImmediately(static_cast<Mood>(42));
  EXPECT_EQ(AnimatorOf(object).GetInteger("StateIndex"), 5) << "an unlisted state does nothing";
  // Index 5 reads as None, so moving to Calm is a change and is reported.
  moods.SetStateImmediately(Mood::Calm);
  Step();
  EXPECT_EQ(CurrentState(object), "Zero");
  EXPECT_EQ(raised, (std::vector<Mood>{Mood::Sad, Mood::Calm}));
  // Moves the animator to another state while the index stays at Calm's 1, so the next call can
  // show that it plays without a change of state.
  AnimatorOf(object).Play("One");
  Step();
  moods.SetStateImmediately(Mood::Calm);
  Step();
  EXPECT_EQ(CurrentState(object), "Zero") << "played even when the state is unchanged";
  EXPECT_EQ(raised, (std::vector<Mood>{Mood::Sad, Mood::Calm}));

  // Stops the test here if the entry is missing, since the next line dereferences it.
  ASSERT_NE(moods.FindStateInfo("One"), nullptr);
  EXPECT_EQ(moods.FindStateInfo("One")->state(), Mood::Happy);
  EXPECT_EQ(moods.FindStateInfo("one"), nullptr) << "names compare exactly";
  // Looking up by state finds Sad's own entry, although its index reads back as Happy.
  EXPECT_EQ(moods.GetStateInfo(Mood::Sad)->stateIndex(), 2);
}

}  // namespace
}  // namespace Zarn::Core
