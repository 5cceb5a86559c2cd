/*
 * Checks the helpers that start flows on behalf of an owner and stop them when the owner goes. A
 * test binds a component method into a factory and hands it to PromiseExtension with a scene
 * object or a component; the flow then waits on a tap which the test completes, cancels or leaves
 * alone. A scene object keeps one run per factory and restarts it, while a component goes through
 * a proxy that lets equal runs live side by side. Most outcomes are read from a shared log of
 * start, done and terminated entries, so the order of calls matters. Failures and yields move on
 * only when the main thread context is drained.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "async_test_support.h"
#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/destroy.h"
#include "engine/core/event/delegate.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/log/log_capture.h"
#include "engine/runtime/main_thread_context.h"
#include "framework/async/promise_completion_source.h"
#include "framework/async/promise_extension.h"

namespace Zarn::Core::Asyncs {
namespace {

using testing::TestError;

// A scenario-like component whose flows wait on a tap held in a field.
class Scenario : public engine::Behaviour {
  ENGINE_COMPONENT(Scenario, "Zarn.Tests.Scenario");

 public:
  std::vector<std::string>* log = nullptr;
  std::string label = "scenario";
  // Belongs to the latest run. Starting again replaces it, while the earlier run keeps waiting on
  // the copy it was given.
  std::optional<PromiseCompletionSource<>> tap;

  // A plain function, not a coroutine: it sets up the tap and returns the promise of WaitTap, so
  // the start entry is written before the caller gets the promise.
  Promise<> Run() {
    // A source completes once, so each run needs a new one.
    tap.emplace();
    // The handler captures this copy. Reading _runs when the handler fires would report the newest
    // run instead of its own.
    const int run = ++_runs;
    log->push_back(label + " start " + std::to_string(run));
    tap->terminate() += engine::Lambda(
        [this, run] { log->push_back(label + " terminated " + std::to_string(run)); });
    return WaitTap(*tap, log, label + " done " + std::to_string(run));
  }
  // Like Run, but the argument names the entries, so runs with different arguments can be told
  // apart in the log.
  Promise<> RunWith(std::string argument) {
    log->push_back("start " + argument);
    PromiseCompletionSource<> source;
    source.terminate() +=
        engine::Lambda([this, argument] { log->push_back("terminated " + argument); });
    _held.push_back(source);
    return WaitTap(source, log, "done " + argument);
  }
  // Has no await, so it has finished by the time the caller receives its promise.
  Promise<> Immediate() {
    log->push_back(label + " immediate");
    co_return;
  }
  // Yields first so that the failure arrives in a later Drain, after the runner has taken over the
  // promise.
  Promise<> Fails() {
    co_await Promise<>::Yield();
    throw TestError("flow failed");
  }
  // Puts the label in the message, so a test can tell which of several runs failed.
  Promise<> FailsNamed() {
    co_await Promise<>::Yield();
    throw TestError(label + " failed");
  }
  // Also no coroutine, since it has no co_await or co_return: the exception leaves the factory
  // call and there is no promise to carry it.
  Promise<> ThrowsBeforePromise() { throw TestError("factory failed"); }
  // Returns an empty promise, one with nothing behind it to wait for. The runner has to report it
  // instead of awaiting it.
  Promise<> ReturnsNothing() { return {}; }

 private:
  // Static, with everything passed by value or as a pointer to the log, so a resumed run does not
  // touch the component.
  static Promise<> WaitTap(PromiseCompletionSource<> source, std::vector<std::string>* out,
                           std::string done) {
    co_await source.promise();
    out->push_back(done);
  }
  int _runs = 0;
  std::vector<PromiseCompletionSource<>> _held;
};

// Gives each test a fresh world with one owner and one scenario on it. The log is a member of the
// fixture, so termination handlers that fire during TearDown can still write to it.
class PromiseRunnersTest : public testing::AsyncTest {
 protected:
  void SetUp() override {
    AsyncTest::SetUp();
    // Several tests provoke logged failures on purpose; this keeps them off the test output.
    engine::Log::SetStderrEnabled(false);
    engine::World::Reset();
    _object = &engine::SceneObject::Create("Owner");
    _scenario = &AddScenario(*_object);
  }
  void TearDown() override {
    // Undoes SetUp in reverse, with the world reset while the base fixture is still in place.
    engine::World::Reset();
    engine::Log::SetStderrEnabled(true);
    AsyncTest::TearDown();
  }
  // A scenario that writes to _log under `label`.
  Scenario& AddScenario(engine::SceneObject& owner, const std::string& label = "scenario") {
    Scenario& scenario = owner.AddComponent<Scenario>();
    scenario.log = &_log;
    scenario.label = label;
    return scenario;
  }
  // Builds a new delegate at each call. Two of them compare equal when target and method match,
  // which is what lets a later call restart or cancel an earlier run.
  PromiseFactory Run(Scenario* scenario) const { return engine::Bind(scenario, &Scenario::Run); }

  std::vector<std::string> _log;
  engine::SceneObject* _object = nullptr;
  Scenario* _scenario = nullptr;
};

TEST_F(PromiseRunnersTest, StartingTheSameFlowAgainTerminatesTheEarlierRunFirst) {
  PromiseExtension::Promise(*_object, Run(_scenario));
  PromiseExtension::Promise(*_object, Run(_scenario));  // a new delegate from the same method
  // The old run is terminated before the new one starts, so the two never overlap.
  EXPECT_EQ(_log, (std::vector<std::string>{"scenario start 1", "scenario terminated 1",
                                            "scenario start 2"}));
  // The tap is now that of run 2, so this finishes the second run.
  _scenario->tap->SetResult();
  EXPECT_EQ(_log.back(), "scenario done 2");
}

TEST_F(PromiseRunnersTest, SameMethodOnAnotherTargetIsAnotherFlow) {
  Scenario& second = AddScenario(*_object, "second");
  PromiseExtension::Promise(*_object, Run(_scenario));
  PromiseExtension::Promise(*_object, Run(&second));
  EXPECT_EQ(_log, (std::vector<std::string>{"scenario start 1", "second start 1"}));
}

TEST_F(PromiseRunnersTest, ArgumentsTakeNoPartInTheKey) {
  const auto factory = engine::Bind(_scenario, &Scenario::RunWith);
  PromiseExtension::Promise<std::string>(*_object, factory, "a");
  PromiseExtension::Promise<std::string>(*_object, factory, "b");
  // The second start ends the run for "a" although its argument differs: target and method alone
  // decide which flow it is.
  EXPECT_EQ(_log, (std::vector<std::string>{"start a", "terminated a", "start b"}));
}

TEST_F(PromiseRunnersTest, DestroyingTheObjectTerminatesEveryRunInAttachOrder) {
  engine::SceneObject& owner = engine::SceneObject::Create("Other");
  std::vector<Scenario*> scenarios;
  for (const char* label : {"one", "two", "three"}) {
    Scenario& scenario = AddScenario(owner, label);
    PromiseExtension::Promise(owner, Run(&scenario));
  }
  // Drops the three start entries, leaving only what the destruction writes.
  _log.clear();
  engine::DestroyNow(owner);
  EXPECT_EQ(_log, (std::vector<std::string>{"one terminated 1", "two terminated 1",
                                            "three terminated 1"}));
}

TEST_F(PromiseRunnersTest, CancelAllThenANewRunIsAttachedToTheSameTokenAgain) {
  PromiseExtension::Promise(*_object, Run(_scenario));
  // Cancelling must leave the object able to take new runs. Run 2 then has to be reached by the
  // second cancel, just as run 1 was by the first.
  PromiseExtension::CancelAllPromises(*_object);
  PromiseExtension::Promise(*_object, Run(_scenario));
  PromiseExtension::CancelAllPromises(*_object);
  EXPECT_EQ(_log, (std::vector<std::string>{"scenario start 1", "scenario terminated 1",
                                            "scenario start 2", "scenario terminated 2"}));
  PromiseExtension::CancelPromise(
      *_object, engine::Bind(_scenario, &Scenario::Immediate));  // never ran: nothing
}

TEST_F(PromiseRunnersTest, FailuresReachTheUnhandledLogAndNothingElseBreaks) {
  engine::LogCapture capture;
  PromiseExtension::Promise(*_object, engine::Bind(_scenario, &Scenario::Fails));
  // This and the next flow go wrong while being started, but neither call throws here. The good
  // flow started after them must still run.
  PromiseExtension::Promise(*_object, engine::Bind(_scenario, &Scenario::ThrowsBeforePromise));
  PromiseExtension::Promise(*_object, engine::Bind(_scenario, &Scenario::ReturnsNothing));
  PromiseExtension::Promise(*_object, Run(_scenario));
  engine::MainThreadContext::Current().Drain();  // the failing flow resumes and fails
  engine::MainThreadContext::Current().Drain();  // its failure is thrown again on the context
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Exception, "flow failed"));
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Exception, "factory failed"));
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Exception, "The promise is empty"));
  // The healthy flow was not disturbed by the three failures before it.
  _scenario->tap->SetResult();
  EXPECT_EQ(_log.back(), "scenario done 1");
}

TEST_F(PromiseRunnersTest, PromiseAllCompletesWhenEveryFlowHasFinished) {
  Scenario& second = AddScenario(*_object);
  const PromiseFactory factories[] = {Run(_scenario), Run(&second)};
  const Promise<> all = PromiseExtension::PromiseAll(*_object, factories);
  _scenario->tap->SetResult();
  // One of the two flows is still waiting on its tap.
  EXPECT_FALSE(all.IsCompleted());
  PromiseExtension::CancelPromise(*_object, Run(&second));  // a terminated run counts as finished
  EXPECT_TRUE(all.IsCompleted());

  EXPECT_TRUE(PromiseExtension::PromiseAll(*_object, {}).IsCompleted());  // nothing to wait for
}

TEST_F(PromiseRunnersTest, PromiseAllListingAFlowTwiceCompletesWithTheOthers) {
  Scenario& second = AddScenario(*_object);
  // Starting the third entry restarts the first: run 1 of the scenario is terminated and run 2
  // begins, with its own tap.
  const PromiseFactory factories[] = {Run(_scenario), Run(&second), Run(_scenario)};
  const Promise<> all = PromiseExtension::PromiseAll(*_object, factories);
  EXPECT_FALSE(all.IsCompleted());
  // Only the second scenario's tap is completed. Run 2 of the first is still waiting when the
  // combined promise completes.
  second.tap->SetResult();
  EXPECT_TRUE(all.IsCompleted());  // the first run of `scenario` was terminated by the second start
}

TEST_F(PromiseRunnersTest, PromiseAllFailsWithAFailingFlow) {
  engine::LogCapture capture;
  // The other flow is never finished, so the combined promise has to fail without waiting for it.
  const PromiseFactory factories[] = {engine::Bind(_scenario, &Scenario::Fails), Run(_scenario)};
  const Promise<> all = PromiseExtension::PromiseAll(*_object, factories);
  engine::MainThreadContext::Current().Drain();
  EXPECT_TRUE(all.IsCompleted());
  EXPECT_THROW(all.GetAwaiter().GetResult(), TestError);
}

TEST_F(PromiseRunnersTest, PromiseAnyCompletesWithTheFirstAndLeavesOrTerminatesTheOthers) {
  for (const bool cancelOthers : {false, true}) {
    SCOPED_TRACE(cancelOthers ? "with cancel others" : "others run on");
    engine::SceneObject& owner = engine::SceneObject::Create("Any");
    Scenario& f = AddScenario(owner, "f");
    Scenario& g = AddScenario(owner, "g");
    _log.clear();
    const PromiseFactory factories[] = {Run(&f), Run(&g)};
    const Promise<PromiseFactory> any =
        cancelOthers ? PromiseExtension::PromiseAnyWithCancelOthers(owner, factories)
                     : PromiseExtension::PromiseAny(owner, factories);
    std::vector<std::string> atCompletion;
    // Copies the log at the moment of completion. A look at the end could not tell whether f was
    // terminated before the winner was announced or after it.
    any.GetAwaiter().OnCompleted(engine::Lambda([&] { atCompletion = _log; }));
    g.tap->SetResult();
    ASSERT_TRUE(any.IsCompleted());
    // The result is the factory that won, compared here with a newly built equal one.
    EXPECT_TRUE(any.GetAwaiter().GetResult() == Run(&g));
    const bool fTerminated =
        std::find(atCompletion.begin(), atCompletion.end(), "f terminated 1") != atCompletion.end();
    EXPECT_EQ(fTerminated, cancelOthers);
    // Ends what is still running on this owner, which without cancelling includes f, before the
    // next pass reuses the log.
    engine::DestroyNow(owner);
  }
}

TEST_F(PromiseRunnersTest, PromiseAnyOverNothingCompletesAtOnceAndFailsOnlyWhenEveryRunFailed) {
  const Promise<PromiseFactory> none = PromiseExtension::PromiseAny(*_object, {});
  ASSERT_TRUE(none.IsCompleted());
  // An empty list completes with an empty factory, so callers must test the result before they
  // invoke it.
  EXPECT_FALSE(static_cast<bool>(none.GetAwaiter().GetResult()));  // no winner

  engine::LogCapture capture;
  Scenario& second = AddScenario(*_object, "second");
  const PromiseFactory bothFail[] = {engine::Bind(_scenario, &Scenario::FailsNamed),
                                     engine::Bind(&second, &Scenario::FailsNamed)};
  const Promise<PromiseFactory> failed = PromiseExtension::PromiseAny(*_object, bothFail);
  // Both flows yielded at their start, so this single drain resumes them in turn and lets both
  // fail.
  engine::MainThreadContext::Current().Drain();
  ASSERT_TRUE(failed.IsCompleted());
  try {
    failed.GetAwaiter().GetResult();
    // Reached only if GetResult returns, which would otherwise let the test pass without checking
    // the error.
    ADD_FAILURE() << "every run failed";
  } catch (const TestError& error) {
    EXPECT_STREQ(error.what(), "scenario failed");  // the first failure
  }

  // One failure among runs that can still finish decides nothing.
  const PromiseFactory oneFails[] = {engine::Bind(_scenario, &Scenario::FailsNamed), Run(&second)};
  const Promise<PromiseFactory> any = PromiseExtension::PromiseAny(*_object, oneFails);
  engine::MainThreadContext::Current().Drain();
  // The failed run is passed over and the wait goes on for the other, which then wins.
  EXPECT_FALSE(any.IsCompleted());
  second.tap->SetResult();
  ASSERT_TRUE(any.IsCompleted());
  EXPECT_TRUE(any.GetAwaiter().GetResult() == Run(&second));
}

TEST_F(PromiseRunnersTest, TerminatingACombinedWaitStopsNoneOfItsRuns) {
  for (const bool all : {true, false}) {
    SCOPED_TRACE(all ? "PromiseAll" : "PromiseAny");
    engine::SceneObject& owner = engine::SceneObject::Create("Combined");
    Scenario& f = AddScenario(owner, "f");
    Scenario& g = AddScenario(owner, "g");
    _log.clear();
    const PromiseFactory factories[] = {Run(&f), Run(&g)};
    // Only the promise chosen by the flag is real; the other stays empty and must not be used in
    // this pass.
    const Promise<> combinedAll =
        all ? PromiseExtension::PromiseAll(owner, factories) : Promise<>();
    const Promise<PromiseFactory> combinedAny =
        all ? Promise<PromiseFactory>() : PromiseExtension::PromiseAny(owner, factories);
    int finishes = 0;
    if (all) {
      combinedAll.finish() += engine::Lambda([&](Promise<>) { ++finishes; });
      combinedAll.Terminate();
    } else {
      combinedAny.GetAwaiter().OnCompleted(engine::Lambda([&] { ++finishes; }));
      combinedAny.Terminate();
    }
    // Terminating counts as finishing, so whoever waits on the combined promise is told at once.
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(_log, (std::vector<std::string>{"f start 1", "g start 1"}));  // nothing terminated
    f.tap->SetResult();
    g.tap->SetResult();
    // Both runs go on to their done entries, so terminating the wait did not reach them.
    EXPECT_EQ(_log, (std::vector<std::string>{"f start 1", "g start 1", "f done 1", "g done 1"}));
    EXPECT_EQ(finishes, 1);  // the runs finishing do not complete the terminated wait again
    if (!all) {
      EXPECT_FALSE(
          static_cast<bool>(combinedAny.GetAwaiter().GetResult()));  // terminated: no winner
    }
    engine::DestroyNow(owner);
  }
}

// Waits on a source that something else holds, then touches its component.
class OutsideWaiter : public engine::Behaviour {
  ENGINE_COMPONENT(OutsideWaiter, "Zarn.Tests.OutsideWaiter");

 public:
  PromiseCompletionSource<>* source = nullptr;
  int resumed = 0;
  // Reads the source at the start and keeps the promise in its frame, so the field can be pointed
  // elsewhere while this run waits.
  Promise<> Wait() {
    const Promise<> awaited = source->promise();
    co_await awaited;
    // Touches the component after the wait, so it must not run once the component is destroyed.
    ++resumed;
  }
};

TEST_F(PromiseRunnersTest, DestroyingAnObjectTerminatesItsProxyRunsWhetherItWokeOrNot) {
  for (const bool woken : {true, false}) {
    SCOPED_TRACE(woken ? "woken" : "never woken");
    std::vector<std::string> terminated;
    PromiseCompletionSource<> first, second;
    first.terminate() += engine::Lambda([&] { terminated.push_back("first"); });
    second.terminate() += engine::Lambda([&] { terminated.push_back("second"); });
    engine::SceneObject& owner = engine::SceneObject::Create("Proxied");
    // Set before the component is added, so in the second pass it is never woken and cleanup
    // cannot depend on waking.
    owner.SetActive(woken);
    OutsideWaiter& waiter = owner.AddComponent<OutsideWaiter>();
    for (PromiseCompletionSource<>* source : {&first, &second}) {
      // Reusing the field is fine because Wait has read it before the call below returns.
      waiter.source = source;
      // The cast picks the overload for a component, which works through the proxy instead of the
      // scene object's own runner.
      PromiseExtension::Promise(static_cast<engine::Component&>(waiter),
                                engine::Bind(&waiter, &OutsideWaiter::Wait));
    }
    engine::DestroyNow(owner);
    // The proxy ends its runs latest first, the reverse of the attach order seen for a scene
    // object.
    EXPECT_EQ(terminated, (std::vector<std::string>{"second", "first"}));
    first.SetResult();  // the runs were terminated: nothing resumes on the destroyed component
    second.SetResult();
  }
}

TEST_F(PromiseRunnersTest, ProxyRunsSideBySideAndCancelsTheLaterFirst) {
  const auto factory = engine::Bind(_scenario, &Scenario::Run);
  PromiseExtension::Promise(static_cast<engine::Component&>(*_scenario), factory);
  const PromiseCompletionSource<> firstTap = *_scenario->tap;
  PromiseExtension::Promise(static_cast<engine::Component&>(*_scenario), factory);
  auto& proxy = *_object->GetComponent<PromiseRunnerComponentProxy>();
  // Starting the same factory again adds a second record here and does not end the first run.
  EXPECT_EQ(proxy.Records().size(), 2u);
  _log.clear();
  PromiseExtension::CancelPromise(static_cast<engine::Component&>(*_scenario), factory);
  // One cancel removes both runs of the factory, run 2 before run 1.
  EXPECT_EQ(_log, (std::vector<std::string>{"scenario terminated 2", "scenario terminated 1"}));
  EXPECT_TRUE(proxy.Records().empty());

  // A flow that finished during its own start keeps its record until cancelled or destroyed.
  PromiseExtension::Promise(static_cast<engine::Component&>(*_scenario),
                            engine::Bind(_scenario, &Scenario::Immediate));
  EXPECT_EQ(proxy.Records().size(), 1u);
  PromiseExtension::CancelAllPromises(static_cast<engine::Component&>(*_scenario));
  EXPECT_TRUE(proxy.Records().empty());
}

TEST_F(PromiseRunnersTest, ForgetReportsAFailureAndWithTokenHandsOutANewToken) {
  engine::LogCapture capture;
  const Promise<> failing = Promise<>::Create();
  // Nobody will read this promise, so its failure has to surface in the log. It does so through
  // the context, hence the drain before the check.
  PromiseExtension::Forget(failing);
  failing.SetException(testing::MakeError("forgotten"));
  engine::MainThreadContext::Current().Drain();
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Exception, "forgotten"));

  PromiseCancellationTokenPtr token;
  // The token goes in empty and is filled by the call, tied to the promise that comes back.
  const Promise<> promise = PromiseExtension::WithToken(Promise<>::Create(), token);
  // Stops the test here if no token was made, since the next line dereferences it.
  ASSERT_TRUE(token);
  token->Cancel();
  EXPECT_TRUE(promise.IsTerminated());
}

// Run itself has no frame, so each start adds one for WaitTap. If terminated runs kept theirs, the
// count would reach 3 on the third pass and break the bound, long before the thousandth.
TEST_F(PromiseRunnersTest, RestartedOwnedFlowsLeaveNoFramesBehind) {
  for (int run = 0; run < 1000; ++run) {
    PromiseExtension::Promise(*_object, Run(_scenario));
    ASSERT_LE(PromiseRuntime::LiveFrameCount(), 2u);
  }
}

}  // namespace
}  // namespace Zarn::Core::Asyncs
