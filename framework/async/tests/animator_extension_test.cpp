/*
 * Checks in which frame waits on animator states complete, using a small graph and frames stepped
 * by hand. A test registers waits, moves the animator with Play or a trigger, and steps; a proxy
 * component on the same object tests the pending waits in a pass of each frame. Small coroutines
 * write to a log when they resume, which shows both the order and whether a flow resumed at all.
 * Teardown expects no coroutine frame to be left alive.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/animation/animator_graph_builder.h"
#include "engine/core/destroy.h"
#include "engine/core/scene_object.h"
#include "engine/testing/test_engine.h"
#include "framework/async/animator_extension.h"
#include "framework/async/promise_runtime.h"

namespace Zarn::Core::Asyncs {
namespace {

// Logs `label` once `wait` completes.
Promise<> LogWhenDone(Promise<> wait, std::vector<std::string>* log, std::string label) {
  co_await wait;
  log->push_back(label);
}

// Waits to enter "A", then registers a wait for the state it is already in.
Promise<> EnterThenWaitAgain(engine::Animator* animator, std::vector<std::string>* log) {
  const Promise<> entered = AnimatorExtension::WaitStateEnterAsync(*animator, "A");
  co_await entered;
  log->push_back("entered A");
  // Registered while the flow is being resumed from the proxy's pass, which is the case the test
  // below depends on.
  const Promise<> stillThere = AnimatorExtension::WaitStateAsync(*animator, "A");
  co_await stillThere;
  log->push_back("in A");
}

class AnimatorExtensionTest : public engine::testing::TestEngine {
 protected:
  void SetUp() override {
    TestEngine::SetUp();
    // Idle loops until "Go" is set, then A and B play for 0.1 s each and lead back to Idle. Deep
    // sits in a sub-machine so that short names and full paths can be told apart, and the second
    // layer rests in Other.
    auto graph = engine::AnimatorGraphBuilder()
                     .Trigger("Go")
                     .Layer("Base Layer")
                     .State("Idle")
                     .Loop()
                     .State("A", 0.1f)
                     .State("B", 0.1f)
                     .Transition("Idle", "A")
                     .If("Go")
                     .Transition("A", "B")
                     .ExitTime(1.0f)
                     .Transition("B", "Idle")
                     .ExitTime(1.0f)
                     .SubMachine("Nested")
                     .State("Deep")
                     .EndSubMachine()
                     .Layer("Second")
                     .State("Other")
                     .Build();
    _object = &engine::SceneObject::Create("Character");
    _animator = &_object->AddComponent<engine::Animator>();
    _animator->SetGraph(graph);
  }

  void TearDown() override {
    TestEngine::TearDown();
    // Several tests leave waits that never complete, so their suspended flows have to be destroyed
    // before the count can reach zero.
    PromiseRuntime::DestroySuspendedFlows();
    EXPECT_EQ(PromiseRuntime::LiveFrameCount(), 0u);
  }

  // Jumps at the coming frame's animation phase, then runs that frame.
  void PlayAndStep(const char* state) {
    _animator->Play(state, 0, 0.0f);
    Step();
  }

  // Looked up on each call, because SetUp adds only the animator; the proxy appears with the first
  // wait.
  ZarnAsyncAnimatorProxy* proxy() const { return _object->GetComponent<ZarnAsyncAnimatorProxy>(); }

  engine::SceneObject* _object = nullptr;
  engine::Animator* _animator = nullptr;
  std::vector<std::string> _log;
};

TEST_F(AnimatorExtensionTest, AStateWaitThatAlreadyHoldsCompletesAfterTheFrameNotInTheCall) {
  const Promise<> wait = AnimatorExtension::WaitStateAsync(*_animator, "Idle");
  EXPECT_FALSE(wait.IsCompleted());
  ASSERT_NE(proxy(), nullptr);
  EXPECT_TRUE(proxy()->enabled());
  Step();
  EXPECT_TRUE(wait.IsCompleted());
  EXPECT_FALSE(proxy()->enabled()) << "the pass that empties the list disables the proxy";
}

TEST_F(AnimatorExtensionTest, AnEnterWaitOnTheCurrentStateNeedsALeaveAndAReturn) {
  // Puts the animator in A before the wait is registered, so that A is the state the wait starts
  // from.
  PlayAndStep("A");
  const Promise<> wait = AnimatorExtension::WaitStateEnterAsync(*_animator, "A");
  Step();
  EXPECT_FALSE(wait.IsCompleted()) << "still resting in A";
  PlayAndStep("B");
  EXPECT_FALSE(wait.IsCompleted());
  PlayAndStep("A");
  EXPECT_TRUE(wait.IsCompleted());
}

TEST_F(AnimatorExtensionTest, AnEnterWaitFollowsTheStatesUntilTheWantedOneComes) {
  // Passes a hash where the other tests pass a name.
  const Promise<> wait =
      AnimatorExtension::WaitStateEnterAsync(*_animator, engine::Animator::StringToHash("B"));
  _animator->SetTrigger("Go");
  Step();  // Idle -> A: the remembered state moves on to A
  EXPECT_FALSE(wait.IsCompleted());
  // A lasts 0.1 s, six or seven frames, so a limit of 20 leaves room without hiding a wait that
  // never ends.
  EXPECT_TRUE(StepUntil([&] { return wait.IsCompleted(); }, 20));
  EXPECT_TRUE(_animator->GetCurrentStateInfo(0).IsName("B"));
}

TEST_F(AnimatorExtensionTest, ABareNameFindsAStateInsideASubMachineAFullPathOnlyThatState) {
  const Promise<> byName = AnimatorExtension::WaitStateAsync(*_animator, "Deep");
  const Promise<> byPath = AnimatorExtension::WaitStateAsync(*_animator, "Base Layer.Nested.Deep");
  // Leaves out Nested, so the path names no state in the graph even though a state called Deep
  // exists.
  const Promise<> wrongPath = AnimatorExtension::WaitStateAsync(*_animator, "Base Layer.Deep");
  // Layer 1 is in Other from the start, so this wait holds without anything being played there.
  const Promise<> otherLayer = AnimatorExtension::WaitStateAsync(*_animator, "Other", 1);
  PlayAndStep("Deep");
  EXPECT_TRUE(byName.IsCompleted());
  EXPECT_TRUE(byPath.IsCompleted());
  EXPECT_FALSE(wrongPath.IsCompleted());
  EXPECT_TRUE(otherLayer.IsCompleted());
}

TEST_F(AnimatorExtensionTest, AFinishWaitNeedsTheStateSeenAtAPassAndThenGone) {
  const Promise<> wait = AnimatorExtension::WaitStateFinishAsync(*_animator, "A");
  Step();
  EXPECT_FALSE(wait.IsCompleted()) << "A was never current";

  // Entered and left between two passes: never seen.
  _animator->Play("A", 0, 0.0f);
  // Makes A current without running a frame, so the proxy has no pass in which to see it. The jump
  // back to Idle then comes before the next pass.
  _animator->Update(0.0f);
  PlayAndStep("Idle");
  EXPECT_FALSE(wait.IsCompleted());

  // This time a pass does see A, so the following pass, which finds Idle, completes the wait.
  PlayAndStep("A");
  EXPECT_FALSE(wait.IsCompleted());
  PlayAndStep("Idle");
  EXPECT_TRUE(wait.IsCompleted());
}

TEST_F(AnimatorExtensionTest, WaitsThatHoldInOnePassCompleteNewestFirst) {
  LogWhenDone(AnimatorExtension::WaitStateAsync(*_animator, "Idle"), &_log, "first");
  LogWhenDone(AnimatorExtension::WaitStateAsync(*_animator, "Idle"), &_log, "second");
  Step();
  EXPECT_EQ(_log, (std::vector<std::string>{"second", "first"}));
}

TEST_F(AnimatorExtensionTest, AWaitRegisteredByAResumedFlowIsTestedFromTheNextPass) {
  EnterThenWaitAgain(_animator, &_log);
  PlayAndStep("A");
  EXPECT_EQ(_log, (std::vector<std::string>{"entered A"}));
  EXPECT_TRUE(proxy()->enabled());
  // The first wait has been removed; the one left is the wait added during that same pass, which
  // also keeps the proxy enabled.
  EXPECT_EQ(proxy()->pendingCount(), 1u);
  Step();
  EXPECT_EQ(_log, (std::vector<std::string>{"entered A", "in A"}));
}

TEST_F(AnimatorExtensionTest, ATerminatedWaitStaysRegisteredAndItsCompletionIsIgnored) {
  // No state in the graph is called Nowhere, so this wait can never hold.
  const Promise<> never =
      LogWhenDone(AnimatorExtension::WaitStateAsync(*_animator, "Nowhere"), &_log, "never");
  const Promise<> later =
      LogWhenDone(AnimatorExtension::WaitStateAsync(*_animator, "B"), &_log, "later");
  never.Terminate();
  later.Terminate();
  // Terminating a flow does not unregister the wait under it: after five frames in Idle both are
  // still pending.
  Step(5);
  EXPECT_TRUE(proxy()->enabled());
  EXPECT_EQ(proxy()->pendingCount(), 2u);

  PlayAndStep("B");
  EXPECT_EQ(proxy()->pendingCount(), 1u) << "the one that held was dropped";
  EXPECT_TRUE(proxy()->enabled()) << "the one that never holds keeps it polling";
  EXPECT_TRUE(_log.empty()) << "terminated flows do not resume";
}

TEST_F(AnimatorExtensionTest, SetTriggerCompletesOnceTheStateItLeftAndTheNextHaveFinished) {
  const Promise<> flow =
      LogWhenDone(AnimatorExtension::SetTriggerAsync(*_animator, "Go"), &_log, "done");
  // Idle -> A at the first frame; A (0.1 s) ends into B at frame 6 or 7.
  bool sawA = false;
  EXPECT_TRUE(StepUntil(
      [&] {
        // Latched, because A is no longer current by the time the flow completes.
        sawA = sawA || _animator->GetCurrentStateInfo(0).IsName("A");
        // Checked every frame: it fails if the flow completes while A is still playing, and also
        // if it completes only after B has moved on to Idle.
        EXPECT_FALSE(flow.IsCompleted() && !_animator->GetCurrentStateInfo(0).IsName("B"));
        return flow.IsCompleted();
      },
      60));
  EXPECT_TRUE(sawA);
  EXPECT_EQ(_log, (std::vector<std::string>{"done"}));
  EXPECT_TRUE(_animator->GetCurrentStateInfo(0).IsName("B")) << "A is over once B is current";
}

TEST_F(AnimatorExtensionTest, DestroyingTheObjectTakesThePendingWaitsWithIt) {
  const Promise<> wait = AnimatorExtension::WaitStateAsync(*_animator, "Nowhere");
  Step();
  engine::DestroyNow(*_object);
  // Further frames show that nothing completes the wait once the proxy is gone with its object.
  Step(2);
  EXPECT_FALSE(wait.IsCompleted());
}

}  // namespace
}  // namespace Zarn::Core::Asyncs
