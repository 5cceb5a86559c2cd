#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/event/event.h"
#include "engine/core/scene_object.h"
#include "framework/async/async_operation_extension.h"
#include "framework/async/event_awaiters.h"
#include "framework/async/promise_complete_trigger.h"
#include "framework/async/routines_extension.h"
#include "framework/async/testing/planner_test.h"

namespace Zarn::Core::Asyncs {
namespace {

// An engine operation finished by the test: done flag, progress and completed event.
struct FakeOperation {
  bool done = false;
  float progressValue = 0.0f;
  engine::Event<FakeOperation&> Completed;

  bool isDone() const { return done; }
  float progress() const { return progressValue; }
  void Finish() {
    done = true;
    progressValue = 1.0f;
    Completed.Invoke(*this);
  }
};
static_assert(EngineAsyncOperation<FakeOperation>);

Promise<> NoteAfterState(std::shared_ptr<AsyncAwaiter<>> state, std::vector<std::string>* log,
                         std::string label) {
  co_await state;
  log->push_back(label);
}

using AwaitableSourcesTest = testing::PlannerTest;

TEST_F(AwaitableSourcesTest, AnOperationPromiseCompletesByItsEventAndUnsubscribes) {
  EXPECT_TRUE(PromiseRoutinesExtension::ToPromise<FakeOperation>(nullptr).IsCompleted());

  FakeOperation operation;
  const Promise<> promise = PromiseRoutinesExtension::ToPromise(&operation);
  EXPECT_FALSE(promise.IsCompleted());
  EXPECT_TRUE(operation.Completed.HasSubscribers());
  operation.Finish();
  EXPECT_TRUE(promise.IsCompleted());
  EXPECT_FALSE(operation.Completed.HasSubscribers());

  // Its event does not come again, so a done operation completes at once.
  EXPECT_TRUE(PromiseRoutinesExtension::ToPromise(&operation).IsCompleted());
}

TEST_F(AwaitableSourcesTest, AnOperationPolledAsAPromiseReportsItsProgressAfterEachPass) {
  FakeOperation operation;
  std::vector<std::pair<std::string, float>> reports;
  const Promise<> promise = PromiseRoutinesExtension::ToPromise<std::string>(
      operation, "scene",
      [&reports](std::string args, float progress) { reports.emplace_back(args, progress); });
  operation.progressValue = 0.5f;
  Step();
  operation.done = true;
  operation.progressValue = 1.0f;
  EXPECT_FALSE(promise.IsCompleted());
  Step();
  EXPECT_TRUE(promise.IsCompleted());
  EXPECT_EQ(reports,
            (std::vector<std::pair<std::string, float>>{{"scene", 0.5f}, {"scene", 1.0f}}));
}

TEST_F(AwaitableSourcesTest, ToTaskReportsOncePerPassAndNotForADoneOperation) {
  FakeOperation done;
  done.done = true;
  int doneReports = 0;
  const engine::Task<> immediate =
      AsyncOperationExtension::ToTask(done, [&doneReports](float) { ++doneReports; });
  EXPECT_TRUE(immediate.IsCompletedSuccessfully());
  EXPECT_EQ(doneReports, 0);

  struct Listener final : IAsyncOperationProgressListener {
    void Report(float progress) override { reports.push_back(progress); }
    std::vector<float> reports;
  };
  for (const bool withListener : {false, true}) {
    SCOPED_TRACE(withListener ? "listener" : "callback");
    FakeOperation operation;
    Listener listener;
    const engine::Task<> task = withListener
                                    ? AsyncOperationExtension::ToTask(operation, &listener)
                                    : AsyncOperationExtension::ToTask(
                                          operation, [&listener](float p) { listener.Report(p); });
    operation.progressValue = 0.25f;
    Step();
    operation.progressValue = 0.75f;
    Step();
    operation.done = true;
    operation.progressValue = 1.0f;
    EXPECT_FALSE(task.IsCompleted());
    Step();
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(listener.reports, (std::vector<float>{0.25f, 0.75f, 1.0f}));
  }

  FakeOperation quiet;
  const engine::Task<> plain = AsyncOperationExtension::ToTask(quiet);
  Step();
  quiet.done = true;
  Step();
  EXPECT_TRUE(plain.IsCompletedSuccessfully());
}

TEST_F(AwaitableSourcesTest, ARoutineBecomesAPlannerChain) {
  int steps = 0;
  const AsyncChain::Ptr chain =
      RoutinesExtension::AsAsync(RoutineEnumerator([&steps] { return ++steps < 3; }));
  ASSERT_TRUE(StepUntil([&chain] { return chain->isComplete(); }, 20));
  EXPECT_EQ(steps, 3);
  Step(2);  // the planner lets the finished chain go
}

TEST_F(AwaitableSourcesTest, InvokingANamedEventResumesItsQueuedWaitersInOrderOnALaterPass) {
  EventAwaiters events;
  for (const char* label : {"one", "two", "three"}) {
    NoteAfterState(events.Enqueue("door")->State, &_log, label);
  }
  events.Invoke("door");
  EXPECT_TRUE(_log.empty()) << "completion is posted, not run inside Invoke";
  EXPECT_EQ(events.QueuedCount("door"), 0u);
  EXPECT_TRUE(events.HasKey("door"));
  Step();
  EXPECT_EQ(_log, (std::vector<std::string>{"one", "two", "three"}));
  events.Invoke("door");
  events.Invoke("never enqueued");
  EXPECT_FALSE(events.HasKey("never enqueued"));

  engine::SceneObject& object = engine::SceneObject::Create("keyed");
  const std::shared_ptr<EventAwaiter> byObject = events.Enqueue(object);
  EXPECT_EQ(events.QueuedCount(std::to_string(object.id())), 1u);
  const std::shared_ptr<AsyncAwaiter<>> state = byObject->State;
  events.Invoke(object);
  EXPECT_TRUE(state->IsCompleted());
  EXPECT_EQ(byObject->State, nullptr);
  byObject->Invoke();  // a second call does nothing (and does not throw)
  Step();
}

TEST_F(AwaitableSourcesTest, ACompleteTriggerCompletesItsPromiseOnEveryLaterEnabling) {
  auto& trigger = engine::SceneObject::Create("trigger").AddComponent<PromiseCompleteTrigger>();
  trigger.SetEnabled(false);
  trigger.SetEnabled(true);  // no wait yet: nothing happens

  const Promise<> wait = trigger.Wait();
  int completions = 0;
  wait.finish() += engine::Lambda([&completions](Promise<>) { ++completions; });
  EXPECT_FALSE(trigger.enabled());
  EXPECT_FALSE(wait.IsCompleted());
  trigger.SetEnabled(true);
  EXPECT_TRUE(wait.IsCompleted());
  trigger.SetEnabled(false);
  trigger.SetEnabled(true);
  EXPECT_EQ(completions, 2);
}

}  // namespace
}  // namespace Zarn::Core::Asyncs
