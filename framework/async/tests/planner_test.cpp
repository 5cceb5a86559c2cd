/*
 * Runs planner chains frame by frame and reads from the shared log what happened and in which
 * order. Planner::Chain enters a chain in the planner's context, and a component on a persistent
 * scene object makes one pass per frame that advances the chains. Steps that need no time follow
 * each other within a pass, so the frame counts expected here are exact. A flow that awaits a
 * chain is resumed by the drain, outside the pass. The tests go on to termination, layers, failing
 * steps and the loss of the planner object.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/destroy.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/log/log_capture.h"
#include "engine/runtime/task_completion_source.h"
#include "framework/async/async_chain.h"
#include "framework/async/internal/planner_component.h"
#include "framework/async/planner.h"
#include "framework/async/testing/planner_test.h"

namespace Zarn::Core::Asyncs {
namespace {

using testing::AwaitState;

class PlannerChainTest : public testing::PlannerTest {
 protected:
  // Notes the chain's end in the log.
  AsyncChain::Ptr Watch(const AsyncChain::Ptr& chain, const std::string& name) {
    // The same line is written whether the chain ran out, was terminated or failed, so the tests
    // tell these apart by what else is in the log. The handler uses the fixture, which must
    // outlive the chain.
    chain->onComplete += engine::Lambda([this, name] { _log.push_back(name + " ended"); });
    return chain;
  }
  // The text is copied into the callable, so the step can run long after this call.
  std::function<void()> Note(std::string text) {
    return [this, text] { _log.push_back(text); };
  }
  // Frames of `dt` until the chain ends; the frame it ended in (0 if not within `limit`).
  int EndsInFrame(const AsyncChain::Ptr& chain, double dt, int limit = 200) {
    // Frames count from this call and not from the making of the chain: a frame stepped earlier is
    // not included.
    bool ended = false;
    chain->onComplete += engine::Lambda([&ended] { ended = true; });
    for (int frame = 1; frame <= limit; ++frame) {
      engine().Tick(dt);
      if (ended) return frame;
    }
    return 0;
  }
  // Looks the objects up afresh on each call, since the planner object can be destroyed and made
  // again between two calls.
  static std::vector<engine::SceneObject*> PlannerObjects() {
    std::vector<engine::SceneObject*> objects;
    for (auto* component : engine::World::FindAll<Internal::PlannerComponent>(true)) {
      objects.push_back(&component->sceneObject());
    }
    return objects;
  }
};

TEST_F(PlannerChainTest, AnEmptyChainEndsAtTheFirstPassOnThePersistentPlannerObject) {
  const auto chain = Watch(Planner::Chain(), "chain");
  // Making the chain has already created the planner object, before any frame has run. It sits in
  // the persistent scene.
  ASSERT_EQ(PlannerObjects().size(), 1u);
  EXPECT_EQ(PlannerObjects()[0]->name(), "AsyncPlanner");
  EXPECT_EQ(&PlannerObjects()[0]->scene(), &engine::World::persistentScene());
  EXPECT_FALSE(chain->isComplete());
  Step();
  EXPECT_EQ(_log, std::vector<std::string>{"chain ended"});
  EXPECT_TRUE(chain->isComplete());
  // The ended chain leaves the context in the same pass that ended it.
  EXPECT_EQ(Planner::Context().ChainCount(), 0u);
}

TEST_F(PlannerChainTest, InstantStepsRunInOrderWithinOnePass) {
  // Arguments after the callable are kept with the step and handed over when it runs: "c" and 3
  // arrive together and give "c3". All four steps and the end of the chain fit in one pass.
  Watch(Planner::Chain()
            ->AddAction(Note("a"))
            ->AddAction<int>([this](int n) { _log.push_back(std::to_string(n)); }, 2)
            ->AddAction<std::string, int>(
                [this](std::string s, int n) { _log.push_back(s + std::to_string(n)); }, "c", 3)
            ->AddEmpty(),
        "chain");
  EXPECT_TRUE(_log.empty());  // nothing runs before the planner's pass
  Step();
  EXPECT_EQ(_log, (std::vector<std::string>{"a", "2", "c3", "chain ended"}));
}

// A chain that keeps adding steps while it runs: each step adds the next, and the queue holds
// more behind it; they all run in the order they were added.
TEST_F(PlannerChainTest, StepsAddedWhileTheChainRunsKeepTheirOrder) {
  const AsyncChain::Ptr chain = Planner::Chain();
  std::vector<int> ran;
  std::function<void(int)> step = [&](int n) {
    ran.push_back(n);
    // The new step goes to the end of the queue: 1 adds 4 behind 2 and 3, 2 adds 5, and so on
    // until 99 adds 102. Steps 100 to 102 add nothing, so 102 steps run in numeric order.
    if (n < 100) chain->AddAction<int>(step, n + 3);
  };
  for (int n = 1; n <= 3; ++n) chain->AddAction<int>(step, n);
  Watch(chain, "chain");
  // One frame runs them all: a step added during the pass does not wait for the next one.
  Step();
  std::vector<int> expected(102);
  for (int i = 0; i < 102; ++i) expected[static_cast<std::size_t>(i)] = i + 1;
  EXPECT_EQ(ran, expected);
  EXPECT_EQ(_log, std::vector<std::string>{"chain ended"});
}

TEST_F(PlannerChainTest, TimedStepsEndInThePassTheirTimeIsReached) {
  // Frames of 0.25 s: the first frame's time counts.
  EXPECT_EQ(EndsInFrame(Planner::Timeout(0.5f), 0.25), 2);
  // The joined timer shares the step of the action. The action runs at once, but the step stays
  // open until the timer has seen four frames of 0.25 s.
  EXPECT_EQ(EndsInFrame(Planner::Chain()->AddAction(Note("joined"))->JoinTimeout(1.0f), 0.25), 4);
  EXPECT_EQ(_log, std::vector<std::string>{"joined"});
  // A join with nothing queued (the only step is running) makes a step after it.
  const auto chain = Planner::Chain()->AddTimeout(0.5f);
  // Starts the timer and leaves the queue empty, so the join below finds no queued step to enter.
  // EndsInFrame does not count this frame.
  Step();
  chain->JoinCommand(
      std::make_shared<Internal::AsyncCommandAction<>>(Note("after"), CommandAttributes::None));
  EXPECT_EQ(EndsInFrame(chain, 0.25), 2);  // 0.5 s timer: one more frame, then the action
  EXPECT_EQ(_log, (std::vector<std::string>{"joined", "after"}));
}

TEST_F(PlannerChainTest, ChainsMadeDuringAPassRunInItThoseMadeByAFlowWaitForTheNext) {
  // The inner chain is made while the pass is running and is picked up by that same pass, so a
  // single frame shows both its action and its end.
  Planner::Chain()->AddAction(
      [this] { Watch(Planner::Chain()->AddAction(Note("made in pass")), "inner"); });
  Step();
  EXPECT_EQ(_log, (std::vector<std::string>{"made in pass", "inner ended"}));
  _log.clear();

  // A factory returning nothing: an empty planner chain stands in and the step waits one pass.
  Watch(Planner::Chain()->AddFunc([this]() -> std::shared_ptr<AsyncState> {
    _log.push_back("factory");
    return nullptr;
  }),
        "delayed");
  Step();
  EXPECT_EQ(_log, std::vector<std::string>{"factory"});
  Step();
  EXPECT_EQ(_log, (std::vector<std::string>{"factory", "delayed ended"}));
}

Promise<> ChainAfterChain(std::vector<std::string>* log) {
  const auto first = Planner::Chain()->AddAction([log] { log->push_back("first"); });
  // Held as a local, so the frame owns the awaiter for as long as it is suspended on it.
  const std::shared_ptr<AsyncStateAwaiter> awaiter = first->GetAwaiter();
  co_await awaiter;
  log->push_back("resumed");
  // Made during the drain, not during a pass, so it waits for the next pass even though its only
  // step needs no time.
  Planner::Chain()->AddAction([log] { log->push_back("second"); });
}

TEST_F(PlannerChainTest, AnAwaitingFlowResumesAfterThePassAndItsChainsWaitForTheNext) {
  const Promise<> flow = ChainAfterChain(&_log);
  // Makes a planner pass without a drain. The chain has ended by then, but the flow's continuation
  // is still waiting in the posted work.
  Pass();
  EXPECT_EQ(_log, std::vector<std::string>{"first"});  // never inside the pass
  Step();  // the drain resumes the flow, whose chain then runs in this frame's pass
  EXPECT_EQ(_log, (std::vector<std::string>{"first", "resumed", "second"}));
  EXPECT_TRUE(flow.IsCompleted());
}

TEST_F(PlannerChainTest, TerminationStopsTheRunningStepAndRunsOnlyInvokeOnTerminateActions) {
  const auto chain = Watch(Planner::Chain()
                               ->AddTimeout(10.0f)
                               ->AddAction(Note("kept"), CommandAttributes::InvokeOnTerminate)
                               ->AddAction(Note("dropped")),
                           "chain");
  // Gets the 10 s timer running, so that the termination meets one running step and two queued
  // ones.
  Step();
  // The queued actions marked InvokeOnTerminate run inside this call and the others are dropped.
  // The end of the chain is reported by the next pass, not here.
  chain->Terminate();
  EXPECT_EQ(_log, std::vector<std::string>{"kept"});  // during the termination
  Step();
  EXPECT_EQ(_log, (std::vector<std::string>{"kept", "chain ended"}));
  chain->Terminate();  // an ended chain: nothing happens
  EXPECT_EQ(_log.size(), 2u);
}

TEST_F(PlannerChainTest, LayersTerminateByMaskAndTheCutScenePauseHoldsItsChains) {
  const auto game = Watch(Planner::Chain()->AddNever(), "game");
  const auto cut = Watch(Planner::Chain()->AddNever()->AsCutScene(), "cut");
  // Chains belong to a layer: the first one stays in the default layer, the second is put in the
  // cut scenes, this one in loading.
  const auto loading = Watch(
      Internal::AsyncChainInternalExtensions::AsLoading(Planner::Chain()->AddNever()), "loading");
  EXPECT_EQ(Internal::AsyncChainInternalExtensions::AsLoading(nullptr), nullptr);
  Step();
  // Reaches the default and the cut scene layers but not loading, so a loading chain must be
  // terminated by itself, as happens below.
  Planner::TerminateAll();
  Step();
  EXPECT_EQ(_log, (std::vector<std::string>{"game ended", "cut ended"}));  // loading goes on
  loading->Terminate();
  Step();
  _log.clear();

  const auto paused = Watch(Planner::Chain()->AddAction(Note("ran"))->AsCutScene(), "paused");
  const auto other = Watch(Planner::Chain()->AddNever(), "other");
  Planner::PauseCutScene();
  EXPECT_TRUE(Planner::IsCutScenePause());
  Step();
  // A termination during the pause is kept, not lost: the chain stays as it is until the resume
  // and ends in the first pass after it.
  Planner::TerminateCutScene();
  Step(2);
  EXPECT_TRUE(_log.empty());  // neither advanced nor ended, also when terminated
  Planner::ResumeCutScene();
  Step();
  // The action is missing because it was added without InvokeOnTerminate.
  EXPECT_EQ(_log, std::vector<std::string>{"paused ended"});  // terminated before it ran its action
  // A Never step does not end by itself, so this chain would otherwise still be running when the
  // test ends.
  other->Terminate();
  Step();
}

TEST_F(PlannerChainTest, CutSceneEventsMarkTheFirstStartAndTheLastEnd) {
  Planner::OnStartCutScene() += engine::Lambda([this] { _log.push_back("start"); });
  Planner::OnFinishCutScene() += engine::Lambda([this] { _log.push_back("finish"); });
  // Still in the default layer here; the start event is raised by the call that moves the chain
  // into the cut scene layer.
  const auto first = Watch(Planner::Chain()->AddTimeout(0.3f), "first");
  first->AsCutScene();
  EXPECT_EQ(_log, std::vector<std::string>{"start"});  // inside the call
  first->AsCutScene();                                 // the same layer: nothing
  Watch(Planner::Chain()->AddTimeout(0.6f)->AsCutScene(), "second");
  EXPECT_EQ(_log, std::vector<std::string>{"start"});
  // With frames of 0.25 s the 0.3 s timer is passed at 0.50 s, in frame 2. The second chain is
  // still in the layer, so no finish event comes yet; its 0.6 s are passed at 0.75 s, in the next
  // frame.
  EXPECT_EQ(EndsInFrame(first, 0.25), 2);
  engine().Tick(0.25);
  EXPECT_EQ(_log, (std::vector<std::string>{"start", "first ended", "second ended", "finish"}));
}

TEST_F(PlannerChainTest, AFailingCommandEndsItsChainWithTheLogLineAndDropsTheRest) {
  // The exception ends the chain without the treatment of a termination: the action behind it is
  // dropped in spite of its InvokeOnTerminate.
  const auto chain = Watch(Planner::Chain()
                               ->AddAction([] { throw std::runtime_error("action failed"); })
                               ->AddAction(Note("never"), CommandAttributes::InvokeOnTerminate),
                           "chain");
  // Calling an empty std::function throws std::bad_function_call, so this chain fails as well,
  // here with an id to be seen in the log line.
  const auto named = Watch(
      Planner::Chain()->AddFunc(std::function<std::shared_ptr<AsyncState>()>())->WithId("Voice"),
      "named");
  Step();
  EXPECT_EQ(_log, (std::vector<std::string>{"chain ended", "named ended"}));
  const auto records = logs().Records();
  std::vector<std::string> lines;
  for (const auto& record : records)
    lines.push_back(std::string(engine::ToString(record.level)) + " " + record.message);
  // A failed chain logs two lines, its error and then the closing line with its id. The second
  // chain's closing line is therefore at index 3; the text at index 2 is not compared. The
  // assertion guards the indexing below.
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "Error action failed");
  EXPECT_EQ(lines[1], "Info Cain '' finished terminated with exception");
  EXPECT_EQ(lines[3], "Info Cain 'Voice' finished terminated with exception");
  EXPECT_EQ(Planner::Context().ChainCount(), 0u);
}

TEST_F(PlannerChainTest, ADestroyedPlannerObjectIsMadeAgainAndTheChainsGoOn) {
  const auto survivor = Watch(Planner::Chain()->AddAction(Note("survivor ran")), "survivor");
  // Destroys the component that makes the passes, but the chains are held by the planner's context
  // and stay queued.
  engine::DestroyNow(*PlannerObjects().at(0));
  Step(3);
  EXPECT_TRUE(_log.empty());  // no planner object: no pass
  EXPECT_TRUE(PlannerObjects().empty());
  // The next call to Planner::Chain makes the object again. The older chain is then advanced
  // before the new one, in the order they were made.
  Watch(Planner::Chain(), "newcomer");
  ASSERT_EQ(PlannerObjects().size(), 1u);
  Step();
  EXPECT_EQ(_log, (std::vector<std::string>{"survivor ran", "survivor ended", "newcomer ended"}));
}

struct FakeOperation {
  // Shared between copies, because the chain's factory captures the operation by value while the
  // test finishes it through its own copy.
  std::shared_ptr<bool> done = std::make_shared<bool>(false);
  bool isDone() const { return *done; }
};

// Awaits the chain itself instead of an awaiter taken from it. The by-value pointer keeps the
// chain alive in the frame.
Promise<> AwaitChainDirectly(AsyncChain::Ptr chain, std::vector<std::string>* log) {
  co_await *chain;
  log->push_back("flow resumed");
}

TEST_F(PlannerChainTest, EveryKindOfStepHoldsItsChainUntilItsStateCompletes) {
  bool awaited = false;
  FakeOperation operation;
  engine::TaskCompletionSource<> task;
  // Add opens a new step and Join enters the one before it, so this chain has three steps: the
  // await callback with the task and the operation, then the routine, then the two factories. A
  // step ends when all of its members are complete.
  const auto chain = Planner::Chain()
                         ->AddAwait([&awaited](AsyncStateInfo& info) { info.IsComplete = awaited; })
                         ->JoinTask([&task] { return task.GetTask(); })
                         ->JoinAsyncOperation([operation] { return PollOperation(operation); })
                         ->AddRoutine(engine::Wait::EndOfFrame())
                         ->AddFunc<int>(
                             [this](int n) {
                               _log.push_back("func " + std::to_string(n));
                               return AsyncState::Empty();
                             },
                             1)
                         ->JoinFunc<std::string, int>(
                             [this](std::string s, int n) {
                               _log.push_back(s + std::to_string(n));
                               return AsyncState::Empty();
                             },
                             "joined ", 2);
  Watch(chain, "chain");
  // The flow suspends here, before the first pass, and so is already waiting when the chain ends.
  const Promise<> flow = AwaitChainDirectly(chain, &_log);
  Step(3);
  // Completes two of the three members of the first step; the operation alone must still hold it.
  awaited = true;
  task.SetResult();
  Step(3);
  EXPECT_TRUE(_log.empty());  // the first step still waits on the operation
  *operation.done = true;
  Step();  // the first step ends; the routine yields once
  EXPECT_TRUE(_log.empty());
  Step();  // the routine ends; the two factories run in the same step
  EXPECT_EQ(_log, (std::vector<std::string>{"func 1", "joined 2", "chain ended"}));
  // The chain ended in the previous pass and posted the flow's continuation, which this frame's
  // drain runs.
  Step();
  EXPECT_EQ(_log.back(), "flow resumed");
}

}  // namespace
}  // namespace Zarn::Core::Asyncs
