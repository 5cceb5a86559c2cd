/*
 * Checks when clip events and state behaviour callbacks run, in which order, and what happens when
 * a handler throws, disables the animator or replaces its graph. Handlers and behaviours append
 * lines to the shared Journal, and the tests compare it as an exact sequence, clearing it where
 * earlier entries would get in the way. The small component types at the top supply the awkward
 * handlers; the tests that use them register them before building the scene.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include "animation_test_support.h"
#include "engine/core/instantiate.h"

namespace engine::animation_test {
namespace {

// Throws from its handler.
class Thrower : public Behaviour {
  ENGINE_COMPONENT(Thrower, "Tests.Thrower");

 public:
  static void Describe(TypeBuilder<Thrower>& b) {
    // The name given here is what a clip event refers to, so it has to match the string passed to
    // Event.
    b.name("Tests.Thrower").message("Mark", &Thrower::Mark);
  }
  void Mark() { throw std::runtime_error("handler failed"); }
};

// Disables the animator of its object from its handler.
class Stopper : public Behaviour {
  ENGINE_COMPONENT(Stopper, "Tests.Stopper");

 public:
  static void Describe(TypeBuilder<Stopper>& b) {
    b.name("Tests.Stopper").message("Stop", &Stopper::Stop);
  }
  // Needs an Animator on the same object, since the result of GetComponent is used without a
  // check.
  void Stop() { GetComponent<Animator>()->SetEnabled(false); }
};

// Replaces its animator's controller when its state is entered, then keeps writing to itself.
class GraphSwapper : public StateBehaviour {
 public:
  static constexpr std::string_view kTypeName = "Tests.GraphSwapper";
  static void Describe(TypeBuilder<GraphSwapper>& b) { b.base<StateBehaviour>(); }
  // Behaviours are added to a graph by type alone, so the test hands over the new graph through
  // this static. It must be set before the state is entered, and it is reset afterwards so that
  // the graph is not held beyond the test.
  static inline std::shared_ptr<const AnimatorGraph> replacement;

  void OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) override {
    animator.SetGraph(replacement);
    _label = "swapped";  // the instance must outlive the call that replaced it
    Journal().push_back(_label);
  }

 private:
  std::string _label;
};

class EventsTest : public AnimatorTest {
 protected:
  // A 1 s state playing `clip`.
  Animator& WithClip(std::shared_ptr<const AnimationClip> clip) {
    // The recorder added here gets no name and writes its lines with the prefix "recorder", which
    // the expected journals rely on.
    Animator& animator =
        MakeAnimator(AnimatorGraphBuilder().Layer("Base Layer").State("Clip", clip).Build());
    animator.sceneObject().AddComponent<EventRecorder>();
    return animator;
  }
};

TEST_F(EventsTest, EachEventFiresOncePerPassEvenWhenOneStepCrossesSeveralLoops) {
  Animator& animator = WithClip(AnimationClipBuilder("Loop", 1.0f)
                                    .Loop()
                                    .Event(0.0f, "Text", std::string("start"))
                                    .Event(0.5f, "Text", std::string("middle"))
                                    .Build());
  // Even an update of no length sends the event at time 0, and the second one below must not send
  // it again.
  animator.Update(0.0f);  // the start instant counts once
  EXPECT_EQ(Journal(), (std::vector<std::string>{"recorder:Text:start"}));
  animator.Update(0.0f);
  animator.Update(0.5f);  // exactly onto the middle
  animator.Update(0.25f);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"recorder:Text:start", "recorder:Text:middle"}));

  Journal().clear();
  // Crosses 1.0, 1.5, 2.0 and 2.5, so each event is due twice, in the order of playback rather
  // than grouped by event.
  animator.Update(2.0f);  // 0.75 -> 2.75
  EXPECT_EQ(Journal(), (std::vector<std::string>{"recorder:Text:start", "recorder:Text:middle",
                                                 "recorder:Text:start", "recorder:Text:middle"}));
}

TEST_F(EventsTest, AOneShotClipSendsItsEndEventOnceAndNothingAfter) {
  Animator& animator = WithClip(AnimationClipBuilder("Show", 0.5f).Event(0.5f, "Mark").Build());
  // 40 frames of 1/60 s are about 0.67 s, or 1.33 lengths of the 0.5 s clip. The normalized time
  // runs on past 1 although the clip is over, and that must not send the end event again.
  for (int i = 0; i < 40; ++i) Step();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"recorder:Mark"}));
  EXPECT_GT(animator.GetCurrentStateInfo(0).normalizedTime, 1.0f);
}

TEST_F(EventsTest, ArgumentsReachTheHandlerOfEveryComponentThatHasOneInComponentOrder) {
  Animator& animator = WithClip(AnimationClipBuilder("Args", 1.0f)
                                    .Event(0.1f, "Number", 7)
                                    .Event(0.2f, "Amount", 1.5f)
                                    .Event(0.3f, "Mark")
                                    .Build());
  // A second recorder under its own name makes the order visible: events go by time first, and
  // each one reaches every receiver in component order before the next event is sent.
  animator.sceneObject().AddComponent<EventRecorder>("second");
  animator.Update(0.5f);
  EXPECT_EQ(Journal(), (std::vector<std::string>{
                           "recorder:Number:7", "second:Number:7", "recorder:Amount:1.500000",
                           "second:Amount:1.500000", "recorder:Mark", "second:Mark"}));
}

TEST_F(EventsTest, AnEventWithoutAReceiverWarnsOncePerAnimator) {
  // The clip's one event names a function that the recorder has no handler for. It comes due in
  // each of the ten passes, but only one warning may be logged.
  Animator& animator = WithClip(
      AnimationClipBuilder("Loop", 0.1f).Loop().Event(0.05f, "HandleShowingFinishing").Build());
  animator.Update(1.0f);  // ten passes
  EXPECT_EQ(CountLogs(LogLevel::Warning,
                      "Animation event 'HandleShowingFinishing' of clip 'Loop' has no receiver"),
            1u);
}

TEST_F(EventsTest, AHandlerThatThrowsIsLoggedAndTheAnimatorGoesOn) {
  _registry.Register<Thrower>();
  auto clip = AnimationClipBuilder("Clip", 1.0f).Event(0.1f, "Mark").Build();
  Animator& animator =
      MakeAnimator(AnimatorGraphBuilder().Layer("Base Layer").State("Clip", clip).Build());
  // Thrower goes before the recorder on purpose: the recorder's entry then proves that an
  // exception in one handler does not keep the same event from later components.
  animator.sceneObject().AddComponent<Thrower>();
  animator.sceneObject().AddComponent<EventRecorder>();
  animator.Update(0.5f);
  EXPECT_TRUE(logs().Contains(LogLevel::Exception, "handler failed"));
  EXPECT_EQ(Journal(), (std::vector<std::string>{"recorder:Mark"}));
  // The whole step of 0.5 s was played, not just the part up to the event at 0.1 s.
  EXPECT_FLOAT_EQ(animator.GetCurrentStateInfo(0).normalizedTime, 0.5f);
}

TEST_F(EventsTest, AHandlerThatDisablesTheAnimatorEndsTheEvaluation) {
  _registry.Register<Stopper>();
  auto clip = AnimationClipBuilder("Clip", 1.0f).Event(0.1f, "Stop").Event(0.2f, "Mark").Build();
  Animator& animator =
      MakeAnimator(AnimatorGraphBuilder().Layer("Base Layer").State("Clip", clip).Build());
  // Disabling would otherwise reset the animator to the start of the clip. The ten frames after
  // the restart, about 0.17 s, would then meet Stop again and never reach Mark at 0.2 s.
  animator.SetKeepStateOnDisable(true);
  animator.sceneObject().AddComponent<Stopper>();
  animator.sceneObject().AddComponent<EventRecorder>();
  Step();
  Step(20);  // 0.35 s if it were still running
  EXPECT_TRUE(Journal().empty());
  animator.SetEnabled(true);
  // Play resumes at about 0.1 s and gets to about 0.27 s, which passes Mark. Stop was already sent
  // and must not come again, or the animator would be disabled once more.
  Step(10);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"recorder:Mark"}))
      << "the events after the stop are still due once it runs again";
}

TEST_F(EventsTest, StateBehavioursHaveOneInstancePerAnimatorAndState) {
  auto graph = AnimatorGraphBuilder()
                   .Layer("Base Layer")
                   .State("Idle")
                   .Behaviour<RecordingBehaviour>()
                   .State("Walk")
                   .Behaviour<RecordingBehaviour>()
                   .Transition("Idle", "Walk")
                   .If("Go")
                   .Transition("Walk", "Idle")
                   .IfNot("Go")
                   .Build();
  Animator& first = MakeAnimator(graph, "First");
  // The copy shares the graph but needs behaviour instances of its own, hence four in total.
  Animator& second = Instantiate(first);
  EXPECT_EQ(RecordingBehaviour::instances, 4) << "two states on each of two animators";
  first.Update(0.0f);
  second.Update(0.0f);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"enter Idle layer 0", "enter Idle layer 0"}));

  Journal().clear();
  // Turning Go on and off takes the first animator to Walk and back, with the exit reported before
  // the enter each time. The second animator's Go was never set, so its update adds no entry.
  first.SetBool("Go", true);
  first.Update(0.1f);
  first.SetBool("Go", false);
  first.Update(0.1f);
  first.Update(0.1f);
  second.Update(0.1f);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"exit Idle", "enter Walk layer 0", "exit Walk",
                                                 "enter Idle layer 0"}));
  EXPECT_EQ(Current(second), "Idle");
}

}  // namespace
}  // namespace engine::animation_test

namespace engine::animation_test {
namespace {

TEST_F(EventsTest, ABehaviourMayReplaceTheControllerOfItsAnimator) {
  _registry.Register<GraphSwapper>();
  // Has to be in place before the first Update, which enters Start and triggers the swap.
  GraphSwapper::replacement = AnimatorGraphBuilder().Layer("Base Layer").State("Other").Build();
  Animator& animator = MakeAnimator(
      AnimatorGraphBuilder().Layer("Base Layer").State("Start").Behaviour<GraphSwapper>().Build());
  animator.Update(0.0f);
  // The entry is written after SetGraph has returned, so it also shows that the behaviour was
  // still usable then.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"swapped"}));
  animator.Update(0.1f);
  EXPECT_EQ(Current(animator), "Other");
  GraphSwapper::replacement.reset();
}

}  // namespace
}  // namespace engine::animation_test
