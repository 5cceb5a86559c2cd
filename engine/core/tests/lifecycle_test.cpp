/*
 * Pins down which callbacks a component receives, in what order and in which frame. Recorders
 * append each callback to the fixture's journal, a scenario adds, toggles, destroys or copies
 * objects, and the journal is compared with the expected sequence. A table covers what happens
 * inside single calls, without stepping; the later tests step the engine to check Start, Update
 * order, deferred destruction, copying and scene changes. Many tests clear the journal after their
 * setup, so that the wake and enable entries of that setup do not count.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/testing/scene_builder.h"
#include "engine/testing/test_engine.h"
#include "journal.h"

namespace engine::test {
namespace {

using engine::testing::SceneBuilder;

class LifecycleTest : public engine::testing::TestEngine {
 protected:
  // The recorders hold its address and write to it during teardown too, so it must live in the
  // fixture and not in a test body.
  Journal journal;
};

// Runs `action` from inside an Update, once, on the frame it is armed.
class Trigger : public Behaviour {
  ENGINE_COMPONENT(Trigger, "Test.Trigger");

 public:
  // Lower values run earlier. This lets an action change the scene before the recorders' Update in
  // that same frame, which the tests on marking and late adding depend on.
  static constexpr int kExecutionOrder = -100;  // before every Recorder
  std::function<void()> action;
  void Update() {
    // The member is emptied before the call, so the action runs once, and the function being
    // executed lives in a temporary that stays valid even if the action assigns a new one or
    // destroys this component.
    if (action) std::exchange(action, nullptr)();
  }
};

// One table row: the scenario writes its own markers into the journal beside the callbacks, which
// shows whether a callback ran before or after a given call.
struct LifecycleCase {
  const char* name;
  std::function<void(Journal&)> scenario;
  Journal expected;
};

TEST_F(LifecycleTest, CallbackTable) {
  const std::vector<LifecycleCase> cases = {
      {"added to an active object: wake then enable inside the call",
       [](Journal& j) {
         // The marker pushed next proves that both callbacks ran before AddComponent returned and
         // were not put off until a frame.
         SceneObject::Create("A").AddComponent<Recorder>(&j);
         j.push_back("returned");
       },
       {"A.Awake", "A.OnEnable", "returned"}},
      {"added to an inactive object: nothing until activated",
       [](Journal& j) {
         SceneObject& a = SceneObject::Create("A");
         a.SetActive(false);
         a.AddComponent<Recorder>(&j);
         j.push_back("activating");
         a.SetActive(true);
       },
       {"activating", "A.Awake", "A.OnEnable"}},
      {"a disabled component wakes on activation but is not enabled",
       [](Journal& j) {
         SceneObject& a = SceneObject::Create("A");
         a.SetActive(false);
         // Disabled while the object is still asleep. Activation then brings Awake alone, and
         // OnEnable waits for SetEnabled(true).
         a.AddComponent<Recorder>(&j).SetEnabled(false);
         a.SetActive(true);
         j.push_back("enabling");
         a.GetComponent<Recorder>()->SetEnabled(true);
       },
       {"A.Awake", "enabling", "A.OnEnable"}},
      {"activation walks the subtree depth-first pre-order",
       [](Journal& j) {
         // Two recorders on one object show that each component is woken and enabled before the
         // next one is touched; it is not all Awake calls first and then all OnEnable calls. The
         // labels tell the two apart, as both would otherwise use the object's name.
         SceneBuilder("Root")
             .With<Recorder>(&j, "Root1")
             .With<Recorder>(&j, "Root2")
             .Child(SceneBuilder("Left").With<Recorder>(&j).Child(
                 SceneBuilder("Deep").With<Recorder>(&j)))
             .Child(SceneBuilder("Right").With<Recorder>(&j))
             .Build();
       },
       {"Root1.Awake", "Root1.OnEnable", "Root2.Awake", "Root2.OnEnable", "Left.Awake",
        "Left.OnEnable", "Deep.Awake", "Deep.OnEnable", "Right.Awake", "Right.OnEnable"}},
      {"an inactive child stays asleep when its parent activates",
       [](Journal& j) {
         SceneBuilder("Root")
             .With<Recorder>(&j)
             .Child(SceneBuilder("Off").Inactive().With<Recorder>(&j))
             .Build();
       },
       {"Root.Awake", "Root.OnEnable"}},
      {"deactivation disables the enabled components pre-order",
       [](Journal& j) {
         SceneObject& root = SceneBuilder("Root")
                                 .With<Recorder>(&j)
                                 .Child(SceneBuilder("Child").With<Recorder>(&j))
                                 .Build();
         // This third recorder is disabled and so has nothing to disable; its absence from the
         // expected list is the point of adding it.
         root.transform().GetChild(0).sceneObject().AddComponent<Recorder>(&j, "Off").SetEnabled(
             false);
         j.clear();
         root.SetActive(false);
       },
       {"Root.OnDisable", "Child.OnDisable"}},
      {"disabling the component runs only OnDisable; wake is never repeated",
       [](Journal& j) {
         Recorder& r = SceneObject::Create("A").AddComponent<Recorder>(&j);
         // Four toggles, two through the component and two through its object, produce the same
         // pair of callbacks each time, and Awake stays at a single entry.
         r.SetEnabled(false);
         r.SetEnabled(true);
         r.sceneObject().SetActive(false);
         r.sceneObject().SetActive(true);
       },
       {"A.Awake", "A.OnEnable", "A.OnDisable", "A.OnEnable", "A.OnDisable", "A.OnEnable"}},
      {"DestroyNow: disable, then destroy, parent first",
       [](Journal& j) {
         SceneObject& root = SceneBuilder("Root")
                                 .With<Recorder>(&j)
                                 .Child(SceneBuilder("Child").With<Recorder>(&j))
                                 .Build();
         j.clear();
         // The whole subtree is disabled before any of it is destroyed, so an OnDisable can still
         // reach components on parents and children.
         DestroyNow(root);
       },
       {"Root.OnDisable", "Child.OnDisable", "Root.OnDestroy", "Child.OnDestroy"}},
      {"a component that never woke is destroyed silently",
       [](Journal& j) {
         SceneObject& a = SceneObject::Create("A");
         a.SetActive(false);
         // Added while the object is inactive, so Awake has not run, and a component without Awake
         // gets no OnDestroy either.
         a.AddComponent<Recorder>(&j);
         DestroyNow(a);
       },
       {}},
      {"a woken component on an inactive object gets OnDestroy without OnDisable",
       [](Journal& j) {
         SceneObject& a = SceneObject::Create("A");
         a.AddComponent<Recorder>(&j);
         // The OnDisable belongs to this call and is cleared away, leaving the destruction to show
         // that it is not sent a second time.
         a.SetActive(false);
         j.clear();
         DestroyNow(a);
       },
       {"A.OnDestroy"}},
  };
  for (const LifecycleCase& c : cases) {
    // Needed for every case, because opening the next scene destroys the previous case's objects
    // and their recorders write into the same journal.
    journal.clear();
    c.scenario(journal);
    EXPECT_EQ(journal, c.expected) << c.name;
    World::OpenSingle("next");  // a clean world for the next case
  }
}

TEST_F(LifecycleTest, StartRunsOnceBeforeTheFirstUpdateOfAnEnabledComponent) {
  // Both components are already enabled when AddComponent returns, but Start is left to the frame,
  // which gives the next line time to disable one of them.
  Recorder& a = SceneObject::Create("A").AddComponent<Recorder>(&journal);
  Recorder& b = SceneObject::Create("B").AddComponent<Recorder>(&journal);
  b.SetEnabled(false);  // disabled before its Start point: no Start until enabled
  Step(2);
  // Two frames give one Start and two Updates for A, while B stays silent in both.
  EXPECT_EQ(Only(journal, "Start"), (Journal{"A.Start"}));
  EXPECT_EQ(Only(journal, "Update"), (Journal{"A.Update", "A.Update"}));
  journal.clear();
  b.SetEnabled(true);
  Step();
  EXPECT_EQ(Only(journal, "Start"), (Journal{"B.Start"}));
  EXPECT_EQ(Only(journal, "Update"), (Journal{"A.Update", "B.Update"}));
  (void)a;
}

TEST_F(LifecycleTest, AComponentAddedDuringUpdateGetsNoUpdateInThatFrame) {
  SceneObject& host = SceneObject::Create("Host");
  Trigger& trigger = host.AddComponent<Trigger>();
  SceneObject::Create("Early").AddComponent<Recorder>(&journal);
  Step();  // Early started
  journal.clear();
  // The trigger runs before Early, so Late exists before the frame's recorders are walked and
  // still must wait. It misses AfterUpdate as well, then gets Start and Update together in the
  // following frame.
  trigger.action = [this] { SceneObject::Create("Late").AddComponent<Recorder>(&journal); };
  Step();
  EXPECT_EQ(Only(journal, "Update"), (Journal{"Early.Update"}));
  EXPECT_EQ(Only(journal, "AfterUpdate"), (Journal{"Early.AfterUpdate"}));
  journal.clear();
  Step();
  EXPECT_EQ(Only(journal, "Start"), (Journal{"Late.Start"}));
  EXPECT_EQ(Only(journal, "Update"), (Journal{"Early.Update", "Late.Update"}));
}

TEST_F(LifecycleTest, DestroyIsProcessedAtTheNextPhaseBoundaryAndSilencesAtOnce) {
  Trigger& trigger = SceneObject::Create("Host").AddComponent<Trigger>();
  SceneObject& victim = SceneBuilder("Victim")
                            .With<Recorder>(&journal)
                            .Child(SceneBuilder("Child").With<Recorder>(&journal))
                            .Build();
  // Taken before the destruction, because the plain references dangle once the objects are freed
  // and only the refs can still be asked.
  Ref<SceneObject> victimRef = victim;
  Ref<Recorder> childRecorder = victim.transform().GetChild(0).GetComponent<Recorder>();
  Step();
  journal.clear();

  // Both flags start at the opposite of the expected value, so an action or handler that never ran
  // would fail the test.
  bool aliveDuringUpdate = false;
  bool aliveAfterUpdate = true;
  trigger.action = [&] {
    Destroy(victim);
    aliveDuringUpdate = static_cast<bool>(victimRef);  // marked, not yet processed
  };
  // Observes the object from the phase after Update; by the time this handler runs, the marked
  // object must already have been processed.
  engine().AddPhaseHandler(
      FramePhase::Routines, [&] { aliveAfterUpdate = static_cast<bool>(victimRef); }, -1);
  Step();

  EXPECT_TRUE(aliveDuringUpdate);
  EXPECT_FALSE(aliveAfterUpdate);
  // Marked before their Update came: no further callbacks, then disable and destroy.
  std::erase_if(journal, [](const std::string& entry) { return entry.ends_with(".PhysicsStep"); });
  EXPECT_EQ(journal, (Journal{"Victim.OnDisable", "Child.OnDisable", "Victim.OnDestroy",
                              "Child.OnDestroy"}));
  EXPECT_FALSE(victimRef);
  EXPECT_FALSE(childRecorder) << "both missing";
  EXPECT_EQ(victimRef.get(), nullptr);
}

// Marked components leave the frame's lists at once, wherever they sit in them: the ones the
// walk has not reached yet, in this phase and the later ones, hear nothing more.
TEST_F(LifecycleTest, ComponentsMarkedDuringUpdateHearNothingMoreThatFrame) {
  Trigger& trigger = SceneObject::Create("Host").AddComponent<Trigger>();
  // The keeper carries two recorders and loses one, so the test tells marking a component apart
  // from marking its whole object: the other recorder must go on.
  SceneObject& keeper = SceneObject::Create("Keeper");
  keeper.AddComponent<Recorder>(&journal);
  Recorder& marked = keeper.AddComponent<Recorder>(&journal, "Marked");
  SceneObject& gone = SceneObject::Create("Gone");
  gone.AddComponent<Recorder>(&journal);
  Step();
  journal.clear();

  trigger.action = [&] {
    Destroy(marked);
    Destroy(gone);
  };
  Step();
  std::erase_if(journal, [](const std::string& entry) { return entry.ends_with(".PhysicsStep"); });
  // Keeper.Update comes before the destruction entries because marked items wait for the end of
  // the phase, and Keeper.AfterUpdate follows them because it belongs to a later one.
  EXPECT_EQ(journal, (Journal{"Keeper.Update", "Marked.OnDisable", "Marked.OnDestroy",
                              "Gone.OnDisable", "Gone.OnDestroy", "Keeper.AfterUpdate"}));
  journal.clear();
  Step();
  EXPECT_EQ(Only(journal, "Update"), (Journal{"Keeper.Update"}));
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForScaledTime) {
  SceneObject& a = SceneObject::Create("A");
  Ref<SceneObject> ref = a;
  // The delay is in seconds of game time. With steps of 1/60 s, 29 of them reach about 0.483 and
  // the thirtieth reaches 0.5.
  Destroy(a, 0.5);
  Step(29);  // 29/60 s
  EXPECT_TRUE(ref);
  Step();  // 30/60 s = 0.5
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, InstantiateCopiesTheTreeAndWakesOnlyActiveCopies) {
  SceneObject& original = SceneBuilder("Template")
                              .Position({1, 2, 3})
                              .Tag("Piece")
                              .With<Recorder>(&journal)
                              .Child(SceneBuilder("Part").With<Recorder>(&journal))
                              .Build();
  journal.clear();

  // Copied recorders keep the journal pointer, so they write into the same journal. They have no
  // label, so the entries also show that a copy keeps its original's name.
  SceneObject& copy = Instantiate(original);
  EXPECT_EQ(journal,
            (Journal{"Template.Awake", "Template.OnEnable", "Part.Awake", "Part.OnEnable"}));
  EXPECT_NE(copy.id(), original.id());
  EXPECT_EQ(copy.tag(), "Piece");
  EXPECT_EQ(copy.transform().position(), (Vec3{1, 2, 3}));
  ASSERT_EQ(copy.transform().childCount(), 1u);
  EXPECT_NE(copy.transform().GetChild(0).GetComponent<Recorder>(),
            original.transform().GetChild(0).GetComponent<Recorder>());

  // The pool pattern: deactivate the template, copy, configure, activate.
  journal.clear();
  // An inactive original gives inactive copies, so nothing wakes until the caller has set the copy
  // up and activates it.
  original.SetActive(false);
  journal.clear();
  SceneObject& pooled = Instantiate(original);
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(pooled.activeSelf());
  pooled.SetActive(true);
  EXPECT_EQ(journal,
            (Journal{"Template.Awake", "Template.OnEnable", "Part.Awake", "Part.OnEnable"}));
}

TEST_F(LifecycleTest, InstantiateUnderAParentKeepsLocalOrWorldPose) {
  SceneObject& parent = SceneObject::Create("Parent");
  parent.transform().SetPosition({10, 0, 0});
  SceneObject& original = SceneObject::Create("Thing");
  original.transform().SetPosition({1, 0, 0});

  // Without a third argument the local pose is kept, so x is 10 + 1 = 11; with true the world pose
  // is kept, so x stays 1 under the same parent.
  EXPECT_EQ(Instantiate(original, &parent.transform()).transform().position(), (Vec3{11, 0, 0}));
  EXPECT_EQ(Instantiate(original, &parent.transform(), true).transform().position(),
            (Vec3{1, 0, 0}));
  Recorder& recorder = original.AddComponent<Recorder>(&journal);
  // Given a component, Instantiate copies its whole object and returns the matching component of
  // the copy.
  Recorder& copied = Instantiate(recorder, &parent.transform());
  EXPECT_EQ(&copied.sceneObject().transform().parent()->sceneObject(), &parent);
}

class Uncopyable : public Behaviour {
  ENGINE_COMPONENT(Uncopyable, "Test.Uncopyable");

 public:
  // A unique_ptr member removes the copy constructor, which is what makes this component
  // impossible to duplicate.
  std::unique_ptr<int> owned = std::make_unique<int>(1);
};

TEST_F(LifecycleTest, InstantiateRefusesComponentsThatCannotBeCopied) {
  SceneObject& original = SceneObject::Create("Original");
  original.AddComponent<Uncopyable>();
  // Counted so that a refused copy can be shown to leave no half-built object among the scene's
  // roots.
  const std::size_t before = World::activeScene().rootCount();
  EXPECT_THROW(Instantiate(original), std::logic_error);
  EXPECT_EQ(World::activeScene().rootCount(), before);
}

TEST_F(LifecycleTest, PersistentObjectsSurviveASingleModeLoad) {
  SceneObject& keep = SceneObject::Create("GlobalTimeline");
  keep.AddComponent<Recorder>(&journal);
  // Must precede OpenSingle, which destroys the objects of the scenes it replaces. The kept
  // recorder writes nothing at all, so it is not even disabled during the switch.
  MarkPersistent(keep);
  SceneObject& lose = SceneObject::Create("Level");
  lose.AddComponent<Recorder>(&journal);
  Ref<SceneObject> keepRef = keep;
  Ref<SceneObject> loseRef = lose;
  journal.clear();

  Scene& next = World::OpenSingle("Menu");

  EXPECT_TRUE(keepRef);
  EXPECT_FALSE(loseRef);
  EXPECT_EQ(journal, (Journal{"Level.OnDisable", "Level.OnDestroy"}));
  EXPECT_EQ(&World::activeScene(), &next);
  EXPECT_TRUE(keep.scene().isPersistent());
  EXPECT_EQ(World::scenes().back(), &keep.scene());  // the persistent scene is searched last
}

TEST_F(LifecycleTest, MarkPersistentLeavesChildrenWhereTheyAre) {
  SceneObject& parent = SceneObject::Create("Parent");
  SceneObject& child = SceneObject::Create("Child", parent.transform());
  // The child has a parent, so the call changes nothing and logs a warning instead of tearing the
  // child out of its tree.
  MarkPersistent(child);
  EXPECT_FALSE(child.scene().isPersistent());
  EXPECT_TRUE(logs().Contains(LogLevel::Warning, "not a root object"));
}

class Ordered : public Behaviour {
  ENGINE_COMPONENT(Ordered, "Test.Ordered");

 public:
  static constexpr int kExecutionOrder = 10;
  Ordered(Journal* journal, std::string label) : _journal(journal), _label(std::move(label)) {}
  // Writes the bare label without ".Update", so Only() does not see these entries and the test
  // filters them by prefix.
  void Update() { _journal->push_back(_label); }

 private:
  Journal* _journal;
  std::string _label;
};

TEST_F(LifecycleTest, UpdateOrderIsExecutionOrderThenAwakeOrder) {
  SceneObject::Create("A").AddComponent<Ordered>(&journal, "late-first");
  // Created second but updated first, since a recorder's default order is lower than 10. The two
  // Ordered components tie and keep the order in which they woke.
  SceneObject::Create("B").AddComponent<Recorder>(&journal, "early");
  SceneObject::Create("C").AddComponent<Ordered>(&journal, "late-second");
  Step();
  EXPECT_EQ(Only(journal, "Update").size(), 1u);
  Journal updates;
  for (const auto& entry : journal) {
    if (entry == "early.Update" || entry.starts_with("late")) updates.push_back(entry);
  }
  EXPECT_EQ(updates, (Journal{"early.Update", "late-first", "late-second"}));
}

class Thrower : public Behaviour {
  ENGINE_COMPONENT(Thrower, "Test.Thrower");

 public:
  void Update() { throw std::runtime_error("update failed"); }
};

TEST_F(LifecycleTest, AnExceptionInACallbackIsLoggedAndTheOthersStillRun) {
  // Added before the good one at the same execution order, so the exception is thrown before
  // Good.Update is due and would stop it if it escaped.
  SceneObject::Create("Bad").AddComponent<Thrower>();
  SceneObject::Create("Good").AddComponent<Recorder>(&journal);
  Step();
  EXPECT_TRUE(logs().Contains(LogLevel::Exception, "update failed"));
  EXPECT_EQ(Only(journal, "Update"), (Journal{"Good.Update"}));
}

// Destroys its own object, and a sibling's, from inside callbacks: the engine must not touch
// freed memory (the sanitizers watch this).
class SelfDestroyer : public Behaviour {
  ENGINE_COMPONENT(SelfDestroyer, "Test.SelfDestroyer");

 public:
  Ref<SceneObject> other;
  void Awake() {
    // The ref is false when unset or when its object is already gone, so there is nothing to
    // destroy in either case.
    if (other) DestroyNow(other);
  }
  void Update() { DestroyNow(sceneObject()); }
  void OnDisable() {
    // The null journal is a trap: if this late component received even one callback, the recorder
    // would write through the null pointer.
    sceneObject().AddComponent<Recorder>(nullptr);
  }  // joins the destruction silently
};

TEST_F(LifecycleTest, DestroyNowFromInsideCallbacksIsSafe) {
  SceneObject& sibling = SceneObject::Create("Sibling");
  Ref<SceneObject> siblingRef = sibling;
  SceneObject& host = SceneObject::Create("Host");
  // Keeps Awake from running inside AddComponent, before the sibling has been assigned; activation
  // then triggers it with the ref in place.
  host.SetActive(false);
  host.AddComponent<SelfDestroyer>().other = sibling;
  host.SetActive(true);
  EXPECT_FALSE(siblingRef);
  Ref<SceneObject> hostRef = host;
  Step();
  EXPECT_FALSE(hostRef);
}

}  // namespace
}  // namespace engine::test
