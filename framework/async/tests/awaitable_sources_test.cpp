/*
 * Checks the adapters that turn engine events, operations and routines into promises, tasks and
 * planner chains. A test creates the wait first, fires the source by hand, and then reads from the
 * promise or the shared log what completed and in which order. Clicks, contacts and an operation's
 * own event complete their waits inside the firing call, while polled operations need a later
 * frame and named events post the resumption of their waiters. Much of the rest is about what
 * remains afterwards: handlers released, proxies disabled, and frames that can never resume
 * collected.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/destroy.h"
#include "engine/core/event/event.h"
#include "engine/core/scene_object.h"
#include "engine/input/pointer_events.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/contacts2d.h"
#include "engine/playables/playable_director.h"
#include "engine/ui/button.h"
#include "framework/async/async_operation_extension.h"
#include "framework/async/collider2d_promise_extension.h"
#include "framework/async/event_awaiters.h"
#include "framework/async/playable_director_extension.h"
#include "framework/async/promise_complete_trigger.h"
#include "framework/async/routines_extension.h"
#include "framework/async/trigger_enter_2d_proxy.h"
#include "framework/async/ui_promise.h"
#include "planner_test_support.h"

namespace Zarn::Core::Asyncs {
namespace {

using UI::ButtonRef;

// An engine operation finished by the test: done flag, progress and completed event.
struct FakeOperation {
  bool done = false;
  float progressValue = 0.0f;
  // Hands the operation itself to its subscribers and is raised by Finish, which is the path the
  // event-based ToPromise relies on; the polled tests set the fields directly instead.
  engine::Event<FakeOperation&> Completed;

  bool isDone() const { return done; }
  float progress() const { return progressValue; }
  // Both values are set before the event is raised, so a subscriber that looks at the operation
  // already finds it done with full progress.
  void Finish() {
    done = true;
    progressValue = 1.0f;
    Completed.Invoke(*this);
  }
};
// Checks the concept here, so that a mismatch shows up at this type and not deep inside the
// extension templates.
static_assert(EngineAsyncOperation<FakeOperation>);

// A flow that awaits `wait` and notes when it resumes.
Promise<> NoteAfter(Promise<> wait, std::vector<std::string>* log, std::string label) {
  // The promise is a by-value parameter, so the frame keeps it for as long as the flow is
  // suspended.
  co_await wait;
  log->push_back(label);
}

// The counterpart of NoteAfter for a bare awaiter. The frame shares ownership of it, which matters
// because an EventAwaiter lets go of its State when it is invoked.
Promise<> NoteAfterState(std::shared_ptr<AsyncAwaiter<>> state, std::vector<std::string>* log,
                         std::string label) {
  co_await state;
  log->push_back(label);
}

// Resumed by a click, it waits for the next click on the same collider.
Promise<> ClickTwice(engine::Ref<engine::Collider2D> collider, std::vector<std::string>* log) {
  Promise<> first = Collider2DPromiseExtension::WaitClick(*collider);
  co_await first;
  log->push_back("first click");
  // This runs inside the delivery of the first click, so the new wait is registered while the
  // proxy is still completing the old one. The same click must not complete it.
  Promise<> second = Collider2DPromiseExtension::WaitClick(*collider);
  co_await second;
  log->push_back("second click");
}

Promise<> ContactTwice(engine::Ref<TriggerEnter2DProxy> proxy, std::vector<std::string>* log) {
  Promise<> first = proxy->WaitTriggerAsync();
  co_await first;
  log->push_back("first contact");
  // Called from within the completion of the first wait, so the proxy must already be able to take
  // a new one and must keep it for the next contact.
  Promise<> second = proxy->WaitTriggerAsync();
  co_await second;
  log->push_back("second contact");
}

using AwaitableSourcesTest = testing::PlannerTest;

TEST_F(AwaitableSourcesTest, PlayAsyncCompletesWhenPlaybackStops) {
  auto& director = engine::SceneObject::Create("timeline").AddComponent<engine::PlayableDirector>();
  director.SetDuration(0.25);
  const Promise<> played = PlayableDirectorExtension::PlayAsync(director);
  EXPECT_EQ(director.state(), engine::PlayState::Playing);
  // Fourteen frames must fall short of the 0.25 s and sixteen must pass it. The pair brackets the
  // stop without fixing its exact frame, and both counts depend on the fixture's default frame
  // length.
  Step(14);
  EXPECT_FALSE(played.IsCompleted());
  Step(2);
  EXPECT_TRUE(played.IsCompleted());

  // The stopped source completes its promise on every stop.
  const PlayableDirectorStoppedPromiseSource source(director);
  int completions = 0;
  // finish is raised again for a promise that has completed before: the two stops below give two
  // calls on the same promise.
  source.promise().finish() += engine::Lambda([&completions](Promise<>) { ++completions; });
  director.Play();
  director.Stop();
  director.Play();
  director.Stop();
  EXPECT_EQ(completions, 2);
}

TEST_F(AwaitableSourcesTest, AnOperationPromiseCompletesByItsEventAndUnsubscribes) {
  // A null operation gives a promise that is already complete. The type has to be spelled out
  // because it cannot be deduced from nullptr.
  EXPECT_TRUE(PromiseRoutinesExtension::ToPromise<FakeOperation>(nullptr).IsCompleted());

  FakeOperation operation;
  const Promise<> promise = PromiseRoutinesExtension::ToPromise(&operation);
  EXPECT_FALSE(promise.IsCompleted());
  EXPECT_TRUE(operation.Completed.HasSubscribers());
  // There is no frame between this and the checks: the promise completes inside the event, and its
  // handler is gone once Finish returns.
  operation.Finish();
  EXPECT_TRUE(promise.IsCompleted());
  EXPECT_FALSE(operation.Completed.HasSubscribers());

  // Its event does not come again, so a done operation completes at once.
  EXPECT_TRUE(PromiseRoutinesExtension::ToPromise(&operation).IsCompleted());
}

TEST_F(AwaitableSourcesTest, AnOperationPolledAsAPromiseReportsItsProgressAfterEachPass) {
  FakeOperation operation;
  std::vector<std::pair<std::string, float>> reports;
  // This overload takes the operation by reference and polls it in each frame instead of using its
  // event. The text is passed back with each report, so one callback could tell several operations
  // apart.
  const Promise<> promise = PromiseRoutinesExtension::ToPromise<std::string>(
      operation, "scene",
      [&reports](std::string args, float progress) { reports.emplace_back(args, progress); });
  operation.progressValue = 0.5f;
  Step();
  operation.done = true;
  operation.progressValue = 1.0f;
  // Setting the flag notifies nobody; the promise stays open until the next frame reads it.
  EXPECT_FALSE(promise.IsCompleted());
  // The pass that finds the operation done still reports before it completes, which is where the
  // final 1.0 comes from. Creating the promise reported nothing, so no 0.0 comes first.
  Step();
  EXPECT_TRUE(promise.IsCompleted());
  EXPECT_EQ(reports,
            (std::vector<std::pair<std::string, float>>{{"scene", 0.5f}, {"scene", 1.0f}}));
}

TEST_F(AwaitableSourcesTest, ToTaskReportsOncePerPassAndNotForADoneOperation) {
  FakeOperation done;
  done.done = true;
  int doneReports = 0;
  // A done operation gives a task that is complete on return. No pass runs for it, so the callback
  // is not called, not even with the final progress.
  const engine::Task<> immediate =
      AsyncOperationExtension::ToTask(done, [&doneReports](float) { ++doneReports; });
  EXPECT_TRUE(immediate.IsCompletedSuccessfully());
  EXPECT_EQ(doneReports, 0);

  struct Listener final : IAsyncOperationProgressListener {
    void Report(float progress) override { reports.push_back(progress); }
    std::vector<float> reports;
  };
  // Both overloads go through the same script and must give the same reports; the callback variant
  // forwards to the same listener type so that one check serves both.
  for (const bool withListener : {false, true}) {
    SCOPED_TRACE(withListener ? "listener" : "callback");
    FakeOperation operation;
    // Declared before the task, and so destroyed after it: both variants refer to this object
    // while they poll.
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
    // Three frames, three reports. The last one belongs to the frame that found the operation
    // done, and the 0.0 held at creation is not among them.
    EXPECT_EQ(listener.reports, (std::vector<float>{0.25f, 0.75f, 1.0f}));
  }

  // Without a progress receiver the operation is polled just the same.
  FakeOperation quiet;
  const engine::Task<> plain = AsyncOperationExtension::ToTask(quiet);
  Step();
  quiet.done = true;
  Step();
  EXPECT_TRUE(plain.IsCompletedSuccessfully());
}

TEST_F(AwaitableSourcesTest, ARoutineBecomesAPlannerChain) {
  int steps = 0;
  // The callable answers whether more steps follow: true, true, then false at the third call. The
  // chain therefore ends with steps at 3, and the callable is not called again.
  const AsyncChain::Ptr chain =
      RoutinesExtension::AsAsync(RoutineEnumerator([&steps] { return ++steps < 3; }));
  // The limit of 20 frames turns a chain that never ends into a failure instead of an endless
  // loop.
  ASSERT_TRUE(StepUntil([&chain] { return chain->isComplete(); }, 20));
  EXPECT_EQ(steps, 3);
  Step(2);  // the planner lets the finished chain go
}

TEST_F(AwaitableSourcesTest, OneClickCompletesEveryPendingWaitNewestFirst) {
  engine::SceneObject& object = engine::SceneObject::Create("stone");
  auto& collider = object.AddComponent<engine::BoxCollider2D>();
  // The returned promise is dropped on purpose-free ground: the suspended flow is kept by the wait
  // it hangs on, so it still resumes at the click.
  NoteAfter(Collider2DPromiseExtension::WaitClick(collider), &_log, "older");
  NoteAfter(Collider2DPromiseExtension::WaitClick(collider), &_log, "newer");
  // The first wait put the proxy on the object and the second one found and reused it, so there is
  // a single component with two pending waits.
  auto* proxy = object.GetComponent<ZarnAsyncCollider2DPointerClickHandlerProxy>();
  ASSERT_NE(proxy, nullptr);
  EXPECT_EQ(object.GetComponents<ZarnAsyncCollider2DPointerClickHandlerProxy>().size(), 1u);
  EXPECT_TRUE(proxy->enabled());

  // True means that an enabled handler took the click. Both flows have run by the time it returns,
  // the later wait before the earlier one.
  EXPECT_TRUE(engine::PointerEvents::ExecuteClick(object, {}));
  EXPECT_EQ(_log, (std::vector<std::string>{"newer", "older"}));
  EXPECT_FALSE(proxy->enabled()) << "no wait is pending";
  EXPECT_FALSE(engine::PointerEvents::ExecuteClick(object, {}))
      << "a disabled proxy hears no clicks";
}

TEST_F(AwaitableSourcesTest, AFlowThatWaitsAgainWhileResumedWaitsForTheNextClick) {
  engine::SceneObject& object = engine::SceneObject::Create("stone");
  auto& collider = object.AddComponent<engine::BoxCollider2D>();
  const Promise<> flow = ClickTwice(&collider, &_log);
  engine::PointerEvents::ExecuteClick(object, {});
  EXPECT_EQ(_log, (std::vector<std::string>{"first click"}));
  // The resumed flow has registered its second wait during the click. If the proxy disabled itself
  // afterwards without looking for new waits, the next click would not be heard and the flow would
  // hang.
  EXPECT_TRUE(object.GetComponent<ZarnAsyncCollider2DPointerClickHandlerProxy>()->enabled());
  engine::PointerEvents::ExecuteClick(object, {});
  EXPECT_EQ(_log, (std::vector<std::string>{"first click", "second click"}));
  EXPECT_TRUE(flow.IsCompleted());
}

TEST_F(AwaitableSourcesTest, AButtonWaitCompletesOnTheFirstClickAndLeavesNoHandler) {
  auto& button = engine::SceneObject::Create("ok").AddComponent<engine::Button>();
  int completions = 0;
  const Promise<> wait = UI::ButtonExtension::WaitClickAsync(button);
  wait.finish() += engine::Lambda([&completions](Promise<>) { ++completions; });
  EXPECT_TRUE(button.onClick().HasSubscribers());
  button.Click();
  // The first click has removed the handler, so this one reaches nobody and the count stays at 1.
  button.Click();
  EXPECT_TRUE(wait.IsCompleted());
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(button.onClick().HasSubscribers());
}

TEST_F(AwaitableSourcesTest, TheFirstOfSeveralButtonsWinsAndTheOthersAreReleased) {
  std::vector<ButtonRef> buttons;
  for (const char* name : {"a", "b", "c"})
    buttons.emplace_back(&engine::SceneObject::Create(name).AddComponent<engine::Button>());
  const Promise<ButtonRef> wait = UI::UIPromise::WaitClickAsync(buttons);
  // Clicks the middle button, so a result that merely named the first or the last of the list
  // would be noticed.
  buttons[1]->Click();
  ASSERT_TRUE(wait.IsCompleted());
  EXPECT_EQ(wait.GetAwaiter().GetResult(), buttons[1]);
  // The winner is released together with the losers. Clicking them all again must not replace the
  // stored result, which is read once more after the loop.
  for (const ButtonRef& button : buttons) {
    EXPECT_FALSE(button->onClick().HasSubscribers());
    button->Click();
  }
  EXPECT_EQ(wait.GetAwaiter().GetResult(), buttons[1]);
}

TEST_F(AwaitableSourcesTest, TerminationLeavesAButtonListenerInPlaceUntilTheButtonGoes) {
  auto& button = engine::SceneObject::Create("ok").AddComponent<engine::Button>();
  const Promise<> wait = UI::ButtonExtension::WaitClickAsync(button);
  // Completes the promise at once but leaves the subscription, so the button still holds the
  // handler and, through it, the suspended wait.
  wait.Terminate();
  EXPECT_TRUE(wait.IsCompleted());
  EXPECT_TRUE(button.onClick().HasSubscribers()) << "the sources take no action on termination";
  button.Click();  // the marked wait ignores it
  // The frame after Destroy lets the button go together with its handler. The waiting frame then
  // has nothing left that could resume it, and Collect removes it.
  engine::Destroy(button.sceneObject());
  Step();
  PromiseRuntime::Collect();
  EXPECT_EQ(PromiseRuntime::LiveFrameCount(), 0u) << "the wait that can never resume is collected";
}

TEST_F(AwaitableSourcesTest, InvokingANamedEventResumesItsQueuedWaitersInOrderOnALaterPass) {
  EventAwaiters events;
  for (const char* label : {"one", "two", "three"}) {
    // The flow gets the entry's State and not the entry. It suspends inside this call, so all
    // three are waiting, in queue order, before the event is invoked.
    NoteAfterState(events.Enqueue("door")->State, &_log, label);
  }
  events.Invoke("door");
  EXPECT_TRUE(_log.empty()) << "completion is posted, not run inside Invoke";
  // Invoke empties the queue but keeps the key, so HasKey says that the name was once enqueued,
  // not that somebody is waiting.
  EXPECT_EQ(events.QueuedCount("door"), 0u);
  EXPECT_TRUE(events.HasKey("door"));
  Step();
  EXPECT_EQ(_log, (std::vector<std::string>{"one", "two", "three"}));
  events.Invoke("door");
  // Invoking an unknown name is harmless and leaves no entry behind.
  events.Invoke("never enqueued");
  EXPECT_FALSE(events.HasKey("never enqueued"));

  engine::SceneObject& object = engine::SceneObject::Create("keyed");
  const std::shared_ptr<EventAwaiter> byObject = events.Enqueue(object);
  // The object overload uses the object's id, written as text, as its key. A string key with the
  // same digits names the same queue.
  EXPECT_EQ(events.QueuedCount(std::to_string(object.id())), 1u);
  // Takes its own reference first, because invoking the entry clears its State pointer and the
  // awaiter could not be inspected afterwards.
  const std::shared_ptr<AsyncAwaiter<>> state = byObject->State;
  events.Invoke(object);
  // The awaiter counts as completed at once, without a frame; it is the resumption of a waiting
  // method that is posted.
  EXPECT_TRUE(state->IsCompleted());
  EXPECT_EQ(byObject->State, nullptr);
  byObject->Invoke();  // a second call does nothing (and does not throw)
  Step();
}

TEST_F(AwaitableSourcesTest, ACompleteTriggerCompletesItsPromiseOnEveryLaterEnabling) {
  auto& trigger = engine::SceneObject::Create("trigger").AddComponent<PromiseCompleteTrigger>();
  trigger.SetEnabled(false);
  trigger.SetEnabled(true);  // no wait yet: nothing happens

  // Wait disables the component itself, so that the next enabling can serve as the signal. Calling
  // it on a trigger that should stay enabled would change the scene.
  const Promise<> wait = trigger.Wait();
  int completions = 0;
  wait.finish() += engine::Lambda([&completions](Promise<>) { ++completions; });
  EXPECT_FALSE(trigger.enabled());
  EXPECT_FALSE(wait.IsCompleted());
  trigger.SetEnabled(true);
  EXPECT_TRUE(wait.IsCompleted());
  trigger.SetEnabled(false);
  trigger.SetEnabled(true);
  // The promise stays attached after its first completion, so the second enabling raises finish
  // again: 2 calls for one Wait.
  EXPECT_EQ(completions, 2);
}

TEST_F(AwaitableSourcesTest, ATriggerProxyCompletesOneWaitPerContact) {
  engine::SceneObject& zone = engine::SceneObject::Create("zone");
  auto& trigger = zone.AddComponent<engine::BoxCollider2D>();
  trigger.SetIsTrigger(true);
  auto& proxy = zone.AddComponent<TriggerEnter2DProxy>();
  auto& visitor = engine::SceneObject::Create("visitor").AddComponent<engine::BoxCollider2D>();

  engine::Contacts2D::BeginTriggerContact(trigger, visitor);  // no wait pending: ignored
  // The flow runs up to its first wait inside this call, so the next contact finds one pending
  // wait.
  const Promise<> flow = ContactTwice(&proxy, &_log);
  engine::Contacts2D::BeginTriggerContact(trigger, visitor);
  EXPECT_EQ(_log, (std::vector<std::string>{"first contact"}));
  EXPECT_TRUE(proxy.isWaiting()) << "the resumed flow's next wait stays pending";
  // The second contact completes the wait that was made during the first one. The flow asks for no
  // other, so the proxy is idle afterwards.
  engine::Contacts2D::BeginTriggerContact(trigger, visitor);
  EXPECT_EQ(_log, (std::vector<std::string>{"first contact", "second contact"}));
  EXPECT_TRUE(flow.IsCompleted());
  EXPECT_FALSE(proxy.isWaiting());
}

}  // namespace
}  // namespace Zarn::Core::Asyncs
