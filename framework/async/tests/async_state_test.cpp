/*
 * Runs the kinds of AsyncState by hand, without a planner: a test starts a state, ticks the engine
 * where time matters, calls Update and reads isComplete. A table covers the plain kinds with and
 * without an earlier termination. Separate tests cover the await callback, states that watch an
 * operation or a task, and the bridge that lets an engine routine wait for a state. Throughout,
 * Terminate is a request whose effect is read after the next Update, and some kinds stay open in
 * spite of it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/scene_object.h"
#include "engine/runtime/main_thread_context.h"
#include "engine/runtime/task_completion_source.h"
#include "framework/async/async_state.h"
#include "framework/async/internal/async_states.h"
#include "framework/async/testing/planner_test.h"

namespace Zarn::Core::Asyncs {
namespace {

using testing::PlannerTest;

class AsyncStateTest : public PlannerTest {
 protected:
  // The update (1-based) at which the state first reads complete, one update per frame of `dt`
  // seconds; 0 when not within `limit`.
  int CompletesAt(AsyncState& state, double dt, int limit = 20) {
    // A state terminated beforehand passes through Start as well, so the kinds in the table must
    // accept the order Terminate, Start, Update.
    state.Start();
    for (int update = 1; update <= limit; ++update) {
      // The tick comes first so that the update sees the new frame's time. With frames of 0.2 s a
      // timer of 0.5 s has seen 0.2, 0.4 and 0.6 s, and completes at update 3.
      engine().Tick(dt);
      state.Update();
      if (state.isComplete()) return update;
    }
    return 0;
  }
};

TEST_F(AsyncStateTest, KindsCompleteAtTheirUpdate) {
  struct Case {
    const char* name;
    // A factory and not a finished state, so that a state is made just before its own run and does
    // not exist while earlier cases tick the engine.
    std::function<std::shared_ptr<AsyncState>()> make;
    bool terminateFirst;
    // 0 means still open after the 20 updates that CompletesAt allows.
    int completesAt;
  };
  // Termination ends a timer or a routine at the next update, even a timer of 100 s, but leaves a
  // Never state open. The end-of-frame routine needs two updates, one to yield and one to run out.
  const std::vector<Case> cases = {
      {"Empty", [] { return AsyncState::Empty(); }, false, 1},
      {"Empty terminated", [] { return AsyncState::Empty(); }, true, 1},
      {"Never", [] { return AsyncState::Never(); }, false, 0},
      {"Never terminated", [] { return AsyncState::Never(); }, true, 0},
      {"Timer 0.5 in frames of 0.2", [] { return AsyncState::FromTimer(0.5f); }, false, 3},
      {"Timer 0", [] { return AsyncState::FromTimer(0.0f); }, false, 1},
      {"Timer terminated", [] { return AsyncState::FromTimer(100.0f); }, true, 1},
      {"Routine of end of frame",
       [] { return std::make_shared<Internal::AsyncStateRoutine>(engine::Wait::EndOfFrame()); },
       false, 2},
      {"Routine of three steps",
       [] {
         // The callable answers whether there is more to do: n becomes 1, 2 and 3, giving true,
         // true and false, so the third update ends the routine.
         return std::make_shared<Internal::AsyncStateRoutine>(
             [n = 0]() mutable { return ++n < 3; });
       },
       false, 3},
      {"Routine terminated",
       [] { return std::make_shared<Internal::AsyncStateRoutine>([] { return true; }); }, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::shared_ptr<AsyncState> state = c.make();
    if (c.terminateFirst) state->Terminate();
    EXPECT_EQ(CompletesAt(*state, 0.2), c.completesAt);
  }
}

TEST_F(AsyncStateTest, AwaitCallbackAloneCompletesItAndSeesTermination) {
  std::vector<bool> terminatedSeen;
  bool finish = false;
  // The callback runs once in an update. While it leaves IsComplete alone the state stays open,
  // and IsTerminated tells it that an end was asked for.
  const auto state = AsyncState::FromAwait([&](AsyncStateInfo& info) {
    terminatedSeen.push_back(info.IsTerminated);
    if (finish) info.IsComplete = true;
  });
  state->Start();
  state->Update();
  state->Terminate();
  state->Update();
  EXPECT_FALSE(state->isComplete());  // termination does not complete it
  finish = true;
  state->Update();
  EXPECT_TRUE(state->isComplete());
  // One entry for each of the three updates; the termination fell between the first and the
  // second.
  EXPECT_EQ(terminatedSeen, (std::vector<bool>{false, true, true}));

  std::vector<int> seen;
  // The extra arguments are kept with the state and come before the info in the callback.
  const auto withArgs = AsyncState::FromAwait<int>(
      [&](int value, AsyncStateInfo& info) {
        seen.push_back(value);
        info.IsComplete = true;
      },
      7);
  // No Start here: this kind runs its callback from Update alone.
  withArgs->Update();
  EXPECT_TRUE(withArgs->isComplete());
  EXPECT_EQ(seen, std::vector<int>{7});
}

struct FakeOperation {
  // The flag is shared between copies, because the factory below returns the operation by value
  // and the test finishes it through its own copy.
  std::shared_ptr<bool> done = std::make_shared<bool>(false);
  bool isDone() const { return *done; }
};

TEST_F(AsyncStateTest, OperationAndTaskStatesFollowWhatTheyWatch) {
  FakeOperation operation;
  int made = 0;
  // The factory is called at the start and its operation is kept: after three updates made is
  // still 1.
  const auto state = AsyncState::FromAsyncOperation([&] {
    ++made;
    return operation;
  });
  EXPECT_EQ(made, 0);  // nothing runs before the start
  state->Start();
  state->Update();
  // Termination does not cut the wait short; the state goes on following the operation until that
  // is done.
  state->Terminate();
  state->Update();
  EXPECT_FALSE(state->isComplete());
  *operation.done = true;
  state->Update();
  EXPECT_TRUE(state->isComplete());
  EXPECT_EQ(made, 1);

  engine::TaskCompletionSource<int> source;
  const auto task = AsyncState::FromTask(source.GetTask());
  // A task exists already, so its state can be updated without a Start.
  task->Update();
  EXPECT_FALSE(task->isComplete());
  source.SetException(std::make_exception_ptr(std::runtime_error("failed")));
  task->Update();
  EXPECT_TRUE(task->isComplete());  // a failed task completes its state like a success

  // Nothing to look at: the update fails, which fails a planner step.
  EXPECT_THROW(AsyncState::FromTask(engine::Task<>())->Update(), std::logic_error);
}

// Routines run on a component, and this one does nothing but host them.
class RoutineHost : public engine::Behaviour {
  ENGINE_COMPONENT(RoutineHost, "Zarn.Tests.RoutineHost");
};

// Owns the inner routine and sets the flag after that has run out, so the flag shows when
// ToRoutine ended. The pointer must stay valid until then.
engine::Routine WaitThenNote(engine::Routine inner, bool* ended) {
  co_await std::move(inner);
  *ended = true;
}

// A state completed by hand, as a derived kind would complete itself.
struct FlagState final : AsyncState {
  bool done = false;
  // Setting done changes nothing by itself; the state reads complete after the next Update has
  // passed the flag on.
  void Update() override { SetComplete(done); }
  void Terminate() override {}
};

TEST_F(AsyncStateTest, ToRoutineEndsOnceTheStateIsComplete) {
  auto& host = engine::SceneObject::Create("Host").AddComponent<RoutineHost>();
  const auto state = std::make_shared<FlagState>();
  bool ended = false;
  host.StartRoutine(WaitThenNote(state->ToRoutine(), &ended));
  Step(3);
  EXPECT_FALSE(ended);
  state->done = true;
  // No chain owns this state, so the test has to update it. The frame after it lets the waiting
  // routine test the state again.
  state->Update();
  Step();
  EXPECT_TRUE(ended);

  bool endedAtOnce = false;
  host.StartRoutine(WaitThenNote(state->ToRoutine(), &endedAtOnce));
  EXPECT_TRUE(endedAtOnce);  // tested at the first step, inside the start
}

}  // namespace
}  // namespace Zarn::Core::Asyncs
