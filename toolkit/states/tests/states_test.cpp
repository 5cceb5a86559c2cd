// Animator state events, trigger filters, mixes and planned triggers, the state-bound clearing
// and filter switching, actions on state entries and filtered 3D trigger contacts.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/animator_graph_builder.h"
#include "engine/animation/animator_view.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/physics3d/sphere_collider3d.h"
#include "engine/reflect/program_types.h"
#include "engine/serialize/json_utility.h"
#include "framework/async/testing/async_test.h"
#include "toolkit/states/animator_triggers.h"
#include "toolkit/states/content_limits.h"
#include "toolkit/states/state_components.h"
#include "toolkit/states/state_events.h"
#include "toolkit/states/states_types.h"
#include "toolkit/states/trigger_listener.h"

namespace Zarn::CoreUtils::Sources::Core {
namespace {

using engine::Animator;
using engine::SceneObject;
using States::StateEventArgs;
using States::StateEventsListener;
using States::StateEventsReporter;
using Triggers::AllowTriggers;
using Triggers::AnimatorTriggerMix;
using Triggers::AnimatorTriggersAdapter;
using Triggers::DiscardTriggers;
using Triggers::TriggerAdapter;

// An action that counts how often it was applied.
class CountingAction : public ApplyAction {
  ENGINE_COMPONENT(CountingAction, "Test.CountingAction");

 public:
  void Apply() override { ++applied; }
  int applied = 0;
};

// Each test builds its own animator or scene objects through these helpers and reads the outcome
// from the animator's current state or from counters.
class StatesTest : public Zarn::Core::Asyncs::testing::AsyncEngineTest {
 protected:
  void SetUp() override {
    AsyncEngineTest::SetUp();
    States::RegisterToolkitStatesTypes(engine::ProgramTypes::Registry());
  }

  // Idle, then a state per trigger A, B and C reached from Idle at once; every state reports.
  Animator& MakeAnimator() {
    // The order of the transitions matters: with several triggers pending in Idle, the earliest
    // matching transition wins. A duration of 0 lets one Update finish the move, which Fired
    // relies on. No state has a transition back, so tests return to Idle with Play.
    auto graph = engine::AnimatorGraphBuilder()
                     .Trigger("A")
                     .Trigger("B")
                     .Trigger("C")
                     .Layer("Base Layer")
                     .State("Idle")
                     .Loop()
                     .Behaviour<StateEventsReporter>()
                     .State("StateA")
                     .Loop()
                     .Behaviour<StateEventsReporter>()
                     .State("StateB")
                     .Loop()
                     .Behaviour<StateEventsReporter>()
                     .State("StateC")
                     .Loop()
                     .Behaviour<StateEventsReporter>()
                     .Transition("Idle", "StateA")
                     .If("A")
                     .Duration(0)
                     .Transition("Idle", "StateB")
                     .If("B")
                     .Duration(0)
                     .Transition("Idle", "StateC")
                     .If("C")
                     .Duration(0)
                     .Build();
    SceneObject& object = SceneObject::Create("Animated");
    Animator& animator = object.AddComponent<Animator>();
    animator.SetGraph(graph);
    animator.SetKeepStateOnDisable(true);  // tests switch the object off to add components
    // A zero-length update settles the animator in Idle before a test sets its first trigger.
    animator.Update(0);
    return animator;
  }

  // The adapter goes on the animator's own object. allTriggers names all three graph triggers, the
  // set that SetTrigger resets from.
  AnimatorTriggersAdapter& Adapter(Animator& animator) {
    auto& adapter = animator.sceneObject().AddComponent<AnimatorTriggersAdapter>();
    adapter.animator = &animator;
    adapter.allTriggers = {"A", "B", "C"};
    return adapter;
  }

  // The state a pending trigger leads to ("Idle" when none is pending), then back to Idle.
  static std::string Fired(Animator& animator) {
    // Calling this changes the animator: the update may consume a pending trigger, and Play leaves
    // the animator in Idle. Two calls in a row can therefore give different answers.
    animator.Update(0.01f);
    const std::string state = engine::testing::AnimatorView::CurrentStateName(animator);
    animator.Play("Idle");
    animator.Update(0);
    return state;
  }
};

TEST_F(StatesTest, AFilterDecidesWhileActiveAndSettingResetsEveryOtherTrigger) {
  Animator& animator = MakeAnimator();
  AnimatorTriggersAdapter& adapter = Adapter(animator);
  auto& allow = animator.sceneObject().AddComponent<AllowTriggers>();
  allow.triggers = {"A"};
  adapter.filters = {&allow, nullptr};  // an empty slot is skipped

  // B is missing from the allowed list, so the adapter sets nothing and the animator stays in
  // Idle.
  adapter.SetTrigger("B", nullptr);
  EXPECT_EQ(Fired(animator), "Idle");
  adapter.SetTrigger("A", nullptr);
  EXPECT_EQ(Fired(animator), "StateA");
  // An inactive filter has no say, so the same B that was refused above now goes through.
  allow.active = false;
  adapter.SetTrigger("B", nullptr);
  EXPECT_EQ(Fired(animator), "StateB");

  // A is first among Idle's transitions: had B not reset it, A would win.
  animator.SetTrigger("A");
  adapter.SetTrigger("B", nullptr);
  EXPECT_EQ(Fired(animator), "StateB");

  auto& discard = animator.sceneObject().AddComponent<DiscardTriggers>();
  // The list has the opposite meaning here: a name in it is refused instead of allowed.
  discard.triggers = {"C"};
  adapter.filters = {&discard};
  adapter.SetTrigger("C", nullptr);
  EXPECT_EQ(Fired(animator), "Idle");
}

TEST_F(StatesTest, MixesMatchTheSetOfFrameTriggersInAnyOrder) {
  // The first member is the trigger to set instead, the second is the set it replaces, written as
  // B, A to show that order does not count.
  const AnimatorTriggerMix mix{"C", {"B", "A"}};
  const std::vector<std::string> ab{"A", "B"};
  const std::vector<std::string> a{"A"};
  const std::vector<std::string> abc{"A", "B", "C"};
  // Two entries against the mix's two, and A is in the mix both times, so it matches although B is
  // absent.
  const std::vector<std::string> aa{"A", "A"};
  EXPECT_TRUE(mix.Matches(&ab));
  EXPECT_FALSE(mix.Matches(&a));
  EXPECT_FALSE(mix.Matches(&abc));
  EXPECT_TRUE(mix.Matches(&aa)) << "each entry occurs in the mix; the counts agree";
  EXPECT_FALSE(mix.Matches(nullptr));
}

TEST_F(StatesTest, PlannedTriggersCollapseIntoOneApplyThatCanSelectAMix) {
  Animator& animator = MakeAnimator();
  AnimatorTriggersAdapter& adapter = Adapter(animator);
  adapter.mixes = {AnimatorTriggerMix{"C", {"B", "A"}}};
  std::vector<std::string> entered;
  auto& listener = animator.sceneObject().AddComponent<StateEventsListener>();
  // Fired plays Idle after reading the state, which is an entry too. Testing only these three
  // names keeps it out of the list.
  listener.onStateEnter += engine::Lambda([&](Animator&, StateEventArgs e) {
    for (const char* name : {"StateA", "StateB", "StateC"}) {
      if (e.stateInfo.IsName(name)) entered.push_back(name);
    }
  });

  const std::shared_ptr<TriggerAdapter> planner = TriggerAdapter::FromAnimator(adapter);
  planner->PlanTriggers("A", false);
  planner->PlanTriggers("B", false);
  // Planning only records the names; no trigger reaches the animator until the next step.
  EXPECT_EQ(planner->triggersFrameHistory(), (std::vector<std::string>{"A", "B"}));
  Step();
  // The last trigger is the last one planned, not the C that the mix put in its place.
  EXPECT_EQ(planner->triggerLast(), "B");
  EXPECT_TRUE(planner->triggersFrameHistory().empty());
  EXPECT_EQ(Fired(animator), "StateC");
  // A single entry shows that the two plans led to one apply. Had A or B been set as well, its
  // earlier transition would have won over C.
  EXPECT_EQ(entered, std::vector<std::string>{"StateC"});

  // Only A: no mix. The planner is dropped at once; its planned step still applies.
  TriggerAdapter::FromAnimator(adapter)->PlanTriggers("A", false);
  Step();
  EXPECT_EQ(Fired(animator), "StateA");
}

TEST_F(StatesTest, IgnoringEqualTriggersSkipsARepeatUntilTheLastOneIsForgotten) {
  Animator& animator = MakeAnimator();
  AnimatorTriggersAdapter& adapter = Adapter(animator);
  // With this flag FromAnimator returns the same planner each time, so the memory of the last
  // trigger carries over between calls.
  adapter.useInternalAdapter = true;
  const std::shared_ptr<TriggerAdapter> planner = TriggerAdapter::FromAnimator(adapter);
  EXPECT_EQ(TriggerAdapter::FromAnimator(adapter), planner) << "one internal planner";

  planner->PlanTriggers("A", true);
  Step();
  EXPECT_EQ(Fired(animator), "StateA");
  // A equals the last trigger and the second argument asks to ignore equals, so nothing is applied
  // and the animator stays in Idle.
  planner->PlanTriggers("A", true);
  Step();
  EXPECT_EQ(Fired(animator), "Idle");
  // Forgetting the last trigger makes the same call count as new again.
  planner->ResetLast();
  planner->PlanTriggers("A", true);
  Step();
  EXPECT_EQ(Fired(animator), "StateA");

  planner->ApplyTrigger(false);  // nothing planned: nothing set
  EXPECT_EQ(Fired(animator), "Idle");
}

TEST_F(StatesTest, TriggersEqualComparesAbsentListsAndNamesByIndex) {
  const std::vector<std::string> ab{"A", "B"};
  const std::vector<std::string> ba{"B", "A"};
  // A separate vector with equal contents, so the comparison below cannot succeed just because the
  // pointers are the same.
  const std::vector<std::string> ab2{"A", "B"};
  EXPECT_TRUE(TriggerAdapter::TriggersEqual(nullptr, nullptr));
  EXPECT_FALSE(TriggerAdapter::TriggersEqual(&ab, nullptr));
  EXPECT_FALSE(TriggerAdapter::TriggersEqual(nullptr, &ab));
  EXPECT_TRUE(TriggerAdapter::TriggersEqual(&ab, &ab2));
  // Here order counts, unlike in the matching of a mix: index 0 holds A on one side and B on the
  // other.
  EXPECT_FALSE(TriggerAdapter::TriggersEqual(&ab, &ba));
}

TEST_F(StatesTest, StateBoundComponentsClearTriggersAndSwitchFilters) {
  Animator& animator = MakeAnimator();
  SceneObject& object = animator.sceneObject();
  // The object is off while the components are added, so their names, lists and listener are in
  // place when it is switched on.
  object.SetActive(false);
  auto& listener = object.AddComponent<StateEventsListener>();
  auto& onEntry = object.AddComponent<States::ClearTriggersForState>();
  onEntry.stateName = "StateA";
  onEntry.triggers = {"C"};
  auto& onExit = object.AddComponent<States::ClearTriggersForExitState>();
  onExit.stateName = "StateB";
  onExit.triggers = {"A"};
  auto& allow = object.AddComponent<AllowTriggers>();
  allow.triggers = {"B"};
  // Starts inactive, so the later expectation of true can only come from entering StateA.
  allow.active = false;
  auto& filters = object.AddComponent<States::TriggersFiltersForState>();
  filters.stateName = "StateA";
  filters.stateEventsListener = &listener;
  filters.filters = {&allow};
  object.SetActive(true);

  animator.SetTrigger("A");
  animator.Update(0.01f);  // enters StateA
  EXPECT_TRUE(allow.active);
  animator.SetTrigger("C");  // would go nowhere from StateA, but entering StateA again clears it
  animator.Play("StateB");
  animator.Update(0);  // leaves StateA
  EXPECT_FALSE(allow.active);
  // Set while in StateB, which has no transition for it, so it stays pending until the exit from
  // StateB resets it.
  animator.SetTrigger("A");
  animator.Play("StateA");
  animator.Update(0);  // leaves StateB: A is reset; enters StateA: C is reset
  animator.Play("Idle");
  animator.Update(0);
  // Idle means that neither trigger survived: a pending A would lead to StateA and a pending C to
  // StateC.
  EXPECT_EQ(Fired(animator), "Idle");

  filters.SetEnabled(false);  // a disabled switch leaves its filters alone
  animator.SetTrigger("A");
  animator.Update(0.01f);
  // The trigger does move the animator into StateA, but with the switch disabled the filter keeps
  // the false it had from leaving that state.
  EXPECT_FALSE(allow.active);
}

TEST_F(StatesTest, ActionsRunOnStateEntriesThatMatchEveryListedName) {
  Animator& animator = MakeAnimator();
  SceneObject& object = animator.sceneObject();
  object.SetActive(false);
  auto& listener = object.AddComponent<StateEventsListener>();
  auto& clearAll = object.AddComponent<States::ClearTriggersAllStates>();
  clearAll.triggers = {"B"};
  auto& action = object.AddComponent<CountingAction>();
  // With no state names listed, it matches every entry. The null slot in its actions must be
  // skipped.
  auto& everyEntry = object.AddComponent<States::ApplyActionsForStates>();
  everyEntry.stateEventsListener = &listener;
  everyEntry.actions = {&action, nullptr};
  auto& twoNames = object.AddComponent<States::ApplyActionsForStates>();
  twoNames.stateEventsListener = &listener;
  // All listed names have to match the same entry. No state is both StateA and StateB, so this one
  // never adds to the count.
  twoNames.stateNames = {"StateA", "StateB"};
  twoNames.actions = {&action};
  auto& fullPath = object.AddComponent<States::ApplyActionsForStates>();
  fullPath.stateEventsListener = &listener;
  // A state can be listed by its path with the layer name in front as well as by its short name.
  fullPath.stateNames = {"Base Layer.StateA"};
  fullPath.actions = {&action};
  object.SetActive(true);

  animator.SetTrigger("A");
  animator.SetTrigger("B");
  animator.Update(0.01f);  // enters StateA (first transition): B is cleared on the entry
  EXPECT_EQ(action.applied, 2) << "the empty list and the full path matched";
  animator.Play("Idle");
  animator.Update(0);
  // Entering Idle adds one, from the component without names: 2 + 1 = 3.
  EXPECT_EQ(action.applied, 3);
  // Without the clearing, B would still be pending in Idle and lead to StateB.
  EXPECT_EQ(Fired(animator), "Idle") << "B was cleared";
}

TEST_F(StatesTest, ASetTriggerActionWithoutAnAnimatorLogsOnce) {
  SceneObject& object = SceneObject::Create("Actions");
  // The adapter's animator is left unset on purpose, which makes both Apply calls below fail to
  // reach one.
  auto& adapter = object.AddComponent<AnimatorTriggersAdapter>();
  auto& action = object.AddComponent<ApplyActionSetAnimationTrigger>();
  action.animatorTriggersAdapter = &adapter;
  action.trigger = "A";
  action.Apply();
  action.Apply();
  EXPECT_EQ(logs().Count(engine::LogLevel::Error), 1u);
}

TEST_F(StatesTest, ContentListsPastTheLimitAreCutWithAnError) {
  std::string names = "[";
  // The inclusive bound writes one name more than the limit: T0 up to T followed by the limit
  // itself. Only the first entry goes without a leading comma.
  for (std::size_t i = 0; i <= kMaxContentListLength; ++i) {
    names += (i == 0 ? "\"T" : ",\"T") + std::to_string(i) + "\"";
  }
  names += "]";
  SceneObject& object = SceneObject::Create("Adapter");
  auto& adapter = object.AddComponent<AnimatorTriggersAdapter>();
  engine::JsonUtility::FromJsonOverwrite(R"({"allTriggers": )" + names +
                                             R"(, "mixes": [{"replaceTrigger": "X", "triggers": )" +
                                             names + "}]}",
                                         adapter);
  EXPECT_EQ(adapter.allTriggers.size(), kMaxContentListLength);
  ASSERT_EQ(adapter.mixes.size(), 1u);
  EXPECT_EQ(adapter.mixes[0].triggers.size(), kMaxContentListLength);
  // One error per list that was cut: allTriggers and the triggers inside the mix. The mixes list
  // has a single entry and stays whole.
  EXPECT_EQ(logs().Count(engine::LogLevel::Error), 2u);
}

class TriggerListenerTest : public StatesTest {
 protected:
  // Places a sphere collider at the given point. The zone is made with trigger set to true and the
  // objects that touch it with false.
  SceneObject& Sphere(const std::string& name, engine::Vec3 at, bool trigger) {
    SceneObject& object = SceneObject::Create(name);
    object.transform().SetPosition(at);
    object.AddComponent<engine::SphereCollider3D>().SetIsTrigger(trigger);
    return object;
  }
};

TEST_F(TriggerListenerTest, ContactsRunTheirSetWhenEveryFilterAgrees) {
  SceneObject& zone = Sphere("Zone", {0, 0, 0}, true);
  auto& listener = zone.AddComponent<Triggers::TriggerListener>();
  auto& enter = zone.AddComponent<CountingAction>();
  auto& exit = zone.AddComponent<CountingAction>();
  auto& byName = zone.AddComponent<Triggers::TriggerFilterName>();
  byName.names = {"Ball"};
  auto& byTag = zone.AddComponent<Triggers::TriggerFilterTags>();
  byTag.tags = {"Player", "Toy"};
  listener.enterAction = {&enter};
  listener.exitAction = {&exit};
  // Both filters must agree and the null slot between them is skipped. Within the tag filter one
  // match is enough, so Toy passes although Player does not.
  listener.filters = {&byName, nullptr, &byTag};
  std::vector<std::string> seen;
  listener.onEnter +=
      engine::Lambda([&](Triggers::TriggerListener& sender, const Triggers::TriggerEventArgs& e) {
        // The prefix becomes "?:" if the event came from another listener, so the string
        // comparison below checks the sender as well as the collider.
        seen.push_back((&sender == &listener ? "enter:" : "?:") + e.other->sceneObject().name());
      });

  SceneObject& ball = Sphere("Ball", {0.5f, 0, 0}, false);
  ball.SetTag("Toy");
  // It carries the accepted tag, so the name filter alone must keep it out.
  SceneObject& stranger = Sphere("ball", {-0.5f, 0, 0}, false);  // names are case-sensitive
  stranger.SetTag("Toy");
  Step(3);
  EXPECT_EQ(seen, std::vector<std::string>{"enter:Ball"});
  EXPECT_EQ(enter.applied, 1);

  ball.transform().SetPosition({10, 0, 0});
  Step(3);
  // Only the ball has left. The stranger is still inside the zone.
  EXPECT_EQ(exit.applied, 1);

  // The filters are asked anew at each contact. The stranger's entry was refused by name, yet its
  // exit counts once the list holds only a filter that names its collider.
  auto& byCollider = zone.AddComponent<Triggers::TriggerFilterCollider>();
  byCollider.colliders = {stranger.GetComponent<engine::SphereCollider3D>()};
  listener.filters = {&byCollider};
  stranger.transform().SetPosition({10, 10, 0});
  Step(3);
  EXPECT_EQ(exit.applied, 2);
}

}  // namespace
}  // namespace Zarn::CoreUtils::Sources::Core
