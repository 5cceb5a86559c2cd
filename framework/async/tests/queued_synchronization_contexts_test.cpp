/*
 * Pins down how work handed to two synchronization contexts is queued, ordered, dropped and run,
 * and on which thread. With the first fixture the test body is the main thread: it posts or sends
 * callbacks and then mostly calls Update itself, so the recorder's log shows what ran between two
 * steps. Tests with a second thread block it in Send while the main thread drains or clears, and
 * an atomic flag says when to stop. Where a pump component is under test, engine frames are
 * advanced with Step instead. The second fixture's context is shared, so it is reset around every
 * test.
 */
#include <gtest/gtest.h>

#include <any>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/testing/test_engine.h"
#include "framework/async/promise_synchronization_context_internal.h"
#include "framework/async/synchronization_context_component.h"
#include "framework/async/tamsa_synchronization_context.h"

namespace Zarn::Core::Asyncs {
namespace {

using Internal::SendCanceledError;
using Internal::SynchronizationContextComponent;

// A type of its own lets a test tell its deliberate failure from any other std::runtime_error.
struct WorkFailed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Records the state each callback ran with, in order.
class Recorder {
 public:
  SendOrPostCallback Callback() {
    // The cast throws std::bad_any_cast unless the state holds exactly a std::string, which is why
    // callers write std::string("...") and not a bare literal: that would be stored as a const
    // char*. The lambda keeps a pointer to this recorder, so the recorder must outlive whatever
    // queue holds the callback.
    return [this](const std::any& state) { ran.push_back(std::any_cast<std::string>(state)); };
  }
  // Has no lock, so the callbacks must run on the main thread, where the tests also read it.
  std::vector<std::string> ran;
};

// Pumps `context` on this (the main) thread until `done` holds; a guard ends a hung test with a
// failure instead of blocking the run forever.
template <class Context>
void PumpUntil(Context& context, const std::atomic<bool>& done) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done.load()) {
    context.Update();
    std::this_thread::yield();
    // A failed ASSERT returns from this function alone, which therefore has to return void; the
    // calling test carries on after it.
    ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "the other thread never finished";
  }
}

class TamsaContextTest : public engine::testing::TestEngine {
 protected:
  // Made once the engine runs, so its pump lands in the test's world.
  void SetUp() override {
    TestEngine::SetUp();
    // The optional delays construction until here; a plain member would be built before the engine
    // is up. The id passed in makes the test's own thread the one that runs queued work.
    _context.emplace(std::this_thread::get_id());
  }
  void TearDown() override {
    // Goes first, so that the context is destroyed while the engine is still running.
    _context.reset();
    TestEngine::TearDown();
  }

  TamsaSynchronizationContext& context() { return *_context; }

  std::optional<TamsaSynchronizationContext> _context;
  Recorder recorder;
};

// A pause does two things at once: new posts and sends are discarded without running, and Update
// stops draining. Of the three callbacks, the one accepted before the pause is the sole survivor,
// and it needs an Update after Resume to run.
TEST_F(TamsaContextTest, PausedContextDropsNewWorkAndKeepsOlderWorkForAfterResume) {
  context().Post(recorder.Callback(), std::string("before pause"));
  context().Pause();
  context().Post(recorder.Callback(), std::string("posted while paused"));
  context().Send(recorder.Callback(), std::string("sent while paused"));
  context().Update();
  EXPECT_TRUE(recorder.ran.empty()) << "Update while paused leaves the queue untouched";

  context().Resume();
  context().Update();
  EXPECT_EQ(recorder.ran, (std::vector<std::string>{"before pause"}));
}

// Send on the main thread cannot wait for an Update, since the thread that would call it is the
// one waiting. It runs the callback directly and so overtakes work posted earlier.
TEST_F(TamsaContextTest, SendOnTheMainThreadRunsInlineAheadOfQueuedWork) {
  context().Post(recorder.Callback(), std::string("queued"));
  context().Send(recorder.Callback(), std::string("sent"));
  EXPECT_EQ(recorder.ran, (std::vector<std::string>{"sent"}));
  context().Update();
  EXPECT_EQ(recorder.ran, (std::vector<std::string>{"sent", "queued"}));
}

// An Update runs what was queued when it began. Work that a callback adds is left for the
// following call, so a callback that keeps posting itself cannot trap the main thread in one
// Update.
TEST_F(TamsaContextTest, WorkQueuedByACallbackRunsInTheNextUpdate) {
  context().Post(
      [this](const std::any&) {
        recorder.ran.push_back("outer");
        context().Post(recorder.Callback(),
                       std::string("inner"));  // same thread: the lock is re-entrant
      },
      {});
  context().Update();
  EXPECT_EQ(recorder.ran, (std::vector<std::string>{"outer"}));
  context().Update();
  EXPECT_EQ(recorder.ran, (std::vector<std::string>{"outer", "inner"}));
}

// The failing callback is used up although it threw: the second Update does not throw again and
// goes straight to "behind".
TEST_F(TamsaContextTest, AFailingCallbackLeavesUpdateAndTheRestWaitForTheNextOne) {
  context().Post([](const std::any&) { throw WorkFailed("posted work failed"); }, {});
  context().Post(recorder.Callback(), std::string("behind"));
  EXPECT_THROW(context().Update(), WorkFailed);
  EXPECT_TRUE(recorder.ran.empty());
  context().Update();
  EXPECT_EQ(recorder.ran, (std::vector<std::string>{"behind"}));
}

// Pausing is a state of each object, while the queue is common to both. The copy can therefore
// still add work while the original is paused, but the original's Update will not take it out
// until Resume.
TEST_F(TamsaContextTest, CopySharesTheQueueButNotThePause) {
  const std::unique_ptr<SynchronizationContext> copy = context().CreateCopy();
  copy->Post(recorder.Callback(), std::string("via copy"));
  context().Pause();
  copy->Post(recorder.Callback(), std::string("copy is not paused"));
  context().Update();
  EXPECT_TRUE(recorder.ran.empty()) << "the original's pause holds the shared queue";
  context().Resume();
  context().Update();
  EXPECT_EQ(recorder.ran, (std::vector<std::string>{"via copy", "copy is not paused"}));
}

TEST_F(TamsaContextTest, ClearedWorkNeverRuns) {
  context().Post(recorder.Callback(), std::string("cleared"));
  context().Clear();
  context().Update();
  EXPECT_TRUE(recorder.ran.empty());
}

TEST_F(TamsaContextTest, SendFromAnotherThreadBlocksUntilTheMainThreadRanIt) {
  // Taken here because get_id inside the sender's lambda would name the sender.
  const std::thread::id mainThread = std::this_thread::get_id();
  std::atomic<bool> ranOnMain{false};
  std::atomic<bool> returned{false};
  std::thread sender([&] {
    context().Send(
        [&](const std::any& state) {
          ranOnMain = std::this_thread::get_id() == mainThread && std::any_cast<int>(state) == 7;
        },
        7);
    // The work has run by the time Send returns.
    EXPECT_TRUE(ranOnMain.load());
    // Must stay the last step of the thread: once it is set, the main thread stops pumping, and a
    // Send still waiting would then never be served.
    returned = true;
  });
  PumpUntil(context(), returned);
  sender.join();
  EXPECT_TRUE(ranOnMain.load());
}

TEST_F(TamsaContextTest, AThrowingSentCallbackFailsTheSenderAndNeverTheDrain) {
  std::atomic<bool> returned{false};
  // A plain string is enough: the sender writes it and the main thread reads it after join, which
  // orders the two.
  std::string senderSaw;
  // Ordinary work queued beside the failing send shows that the drain still gets its job done.
  context().Post(recorder.Callback(), std::string("posted"));
  std::thread sender([&] {
    try {
      context().Send([](const std::any&) { throw WorkFailed("sent work failed"); }, {});
      senderSaw = "returned normally";
    } catch (const WorkFailed&) {
      // Only its type is looked at. The exception object is shared with the main thread, which
      // may release the last reference to it once it has handed it back; the standard library
      // counts those references where ThreadSanitizer cannot see it, so a read here would look
      // like a race. WorkFailed is thrown by nothing but the sent work.
      senderSaw = "WorkFailed";
    }
    returned = true;
  });
  // Update never throws here: the failure belongs to the sender.
  PumpUntil(context(), returned);
  sender.join();
  EXPECT_EQ(senderSaw, "WorkFailed");
  EXPECT_EQ(recorder.ran, (std::vector<std::string>{"posted"}));
}

// The main thread never calls Update here, so the sent work has no chance to run and the sender
// can get out of Send just by being cancelled, which it sees as SendCanceledError.
TEST_F(TamsaContextTest, ClearReleasesABlockedSenderWithoutRunningItsWork) {
  std::atomic<bool> returned{false};
  std::atomic<bool> ran{false};
  std::atomic<bool> canceled{false};
  std::thread sender([&] {
    try {
      context().Send([&](const std::any&) { ran = true; }, {});
    } catch (const SendCanceledError&) {
      canceled = true;
    }
    returned = true;
  });
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Clear has to be repeated because the sender may not have queued its request yet when the first
  // calls happen; one early Clear would leave it blocked.
  while (!returned.load()) {
    context().Clear();  // whenever the request has arrived, this drops it
    std::this_thread::yield();
    ASSERT_LT(std::chrono::steady_clock::now(), giveUp);
  }
  sender.join();
  EXPECT_TRUE(canceled.load());
  EXPECT_FALSE(ran.load());
}

TEST_F(TamsaContextTest, PostsFromManyThreadsAllRunOnTheMainThread) {
  constexpr int kThreads = 4;
  constexpr int kPosts = 100;
  std::atomic<int> ran{0};
  std::atomic<int> offMain{0};
  const std::thread::id mainThread = std::this_thread::get_id();
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    posters.emplace_back([&] {
      for (int i = 0; i < kPosts; ++i) {
        context().Post(
            [&](const std::any&) {
              // Counted rather than asserted on the spot, so the test reports one total at the
              // end.
              if (std::this_thread::get_id() != mainThread) ++offMain;
              ++ran;
            },
            {});
      }
    });
  }
  // With every poster joined before the single Update, that one call must run the whole backlog of
  // 4 * 100 = 400 callbacks.
  for (std::thread& poster : posters) poster.join();
  context().Update();
  EXPECT_EQ(ran.load(), kThreads * kPosts);
  EXPECT_EQ(offMain.load(), 0);
}

TEST_F(TamsaContextTest, TheFirstContextGetsAPersistentPumpThatRunsItsWorkEveryFrame) {
  SynchronizationContextComponent* pump = SynchronizationContextComponent::instance();
  ASSERT_NE(pump, nullptr);
  EXPECT_EQ(pump->sceneObject().name(), "TamsaSynchronizationContext");
  EXPECT_TRUE(pump->sceneObject().scene().isPersistent());
  EXPECT_EQ(pump->context(), &context());

  // A second context finds the pump already there and does not take it over. Its work stays queued
  // unless someone calls its Update, which is why "second" is missing from the log below.
  TamsaSynchronizationContext second(std::this_thread::get_id());
  EXPECT_EQ(SynchronizationContextComponent::instance(), pump) << "a live pump keeps its context()";
  EXPECT_EQ(pump->context(), &context());

  context().Post(recorder.Callback(), std::string("first"));
  second.Post(recorder.Callback(), std::string("second"));
  // Replaces the current scene; the pump survives because its object is in a persistent one, and
  // the next Step still runs "first".
  engine::World::OpenSingle("next scene");
  Step();
  EXPECT_EQ(recorder.ran, (std::vector<std::string>{"first"})) << "nothing pumps a later context()";
}

TEST_F(TamsaContextTest, ADestroyedContextIsNoLongerPumped) {
  // Without this the fixture's pump would still be alive and would keep its own context, so the
  // temporary one would not be attached to any pump.
  engine::World::Reset();  // the fixture's context() lost its pump
  auto temporary = std::make_unique<TamsaSynchronizationContext>(std::this_thread::get_id());
  SynchronizationContextComponent* pump = SynchronizationContextComponent::instance();
  ASSERT_NE(pump, nullptr);
  temporary.reset();
  EXPECT_EQ(pump->context(), nullptr);
  Step();  // must not touch the destroyed context()
}

// Current() gives every test, and every thread, the same context. It is emptied before a test so
// that nothing left over runs in it, and again afterwards because a queued callback may point into
// the recorder that is about to be destroyed.
class PromiseContextInternalTest : public engine::testing::TestEngine {
 protected:
  void SetUp() override {
    TestEngine::SetUp();
    current().ResetForTests();
  }
  void TearDown() override {
    current().ResetForTests();
    TestEngine::TearDown();
  }
  static PromiseSynchronizationContextInternal& current() {
    return PromiseSynchronizationContextInternal::Current();
  }
  Recorder recorder;
};

TEST_F(PromiseContextInternalTest, SendRunsAtOnceOnTheCallingThread) {
  std::thread::id ranOn;
  std::thread other(
      [&] { current().Send([&](const std::any&) { ranOn = std::this_thread::get_id(); }, {}); });
  // Read before join, because a joined std::thread reports the empty id.
  const std::thread::id otherId = other.get_id();
  other.join();
  EXPECT_EQ(ranOn, otherId);
}

// Without a pump the post is kept, not lost: it runs in the first Step after the component is
// added, ahead of "outer", which was posted later. "inner" is posted during that drain and so
// waits one more frame.
TEST_F(PromiseContextInternalTest, PostedWorkRunsOnlyWhileAPumpComponentExists) {
  std::thread poster([this] { current().Post(recorder.Callback(), std::string("from a worker")); });
  poster.join();
  Step();
  EXPECT_TRUE(recorder.ran.empty()) << "no pump in the scene";

  engine::SceneObject::Create("pump").AddComponent<PromiseSynchronizationContextComponent>();
  current().Post(
      [this](const std::any&) {
        recorder.ran.push_back("outer");
        current().Post(recorder.Callback(), std::string("inner"));
      },
      {});
  Step();
  EXPECT_EQ(recorder.ran, (std::vector<std::string>{"from a worker", "outer"}));
  Step();
  EXPECT_EQ(recorder.ran, (std::vector<std::string>{"from a worker", "outer", "inner"}));
}

}  // namespace
}  // namespace Zarn::Core::Asyncs
