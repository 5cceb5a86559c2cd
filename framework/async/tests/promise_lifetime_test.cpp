#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "async_test_support.h"
#include "engine/core/event/delegate.h"
#include "engine/testing/test_engine.h"
#include "framework/async/internal/frame_registry.h"
#include "framework/async/promise.h"
#include "framework/async/promise_cancellation_token.h"
#include "framework/async/promise_completion_source.h"
#include "framework/async/promise_runtime.h"

// Frames must be destroyed once nothing can resume them, and never before. These tests count live
// frames and rely on LeakSanitizer for the rest.

namespace Zarn::Core::Asyncs {
namespace {

using testing::AsyncTest;
using testing::ManualAwaiter;

class PromiseLifetimeTest : public AsyncTest {};

// Counts destructions, standing in for a flow's locals.
struct Guard {
  explicit Guard(int* counter) : _counter(counter) {}
  Guard(const Guard&) = delete;
  Guard& operator=(const Guard&) = delete;
  ~Guard() { ++*_counter; }
  int* _counter;
};

Promise<> Leaf(PromiseCompletionSource<> source, int* destroyed) {
  Guard guard(destroyed);
  co_await source.promise();
}
Promise<> Branch(PromiseCompletionSource<> source, int* destroyed) {
  Guard guard(destroyed);
  co_await Leaf(source, destroyed);
}
// Holds the child's promise in a local as well as in the await: a frame/promise cycle.
Promise<> Root(PromiseCompletionSource<> source, int* destroyed) {
  Guard guard(destroyed);
  const Promise<> child = Branch(source, destroyed);
  co_await child;
}

TEST_F(PromiseLifetimeTest, ChainWhoseSourceIsDroppedUnsignalledIsDestroyed) {
  int destroyed = 0;
  std::optional<PromiseCompletionSource<>> source{PromiseCompletionSource<>()};
  const Promise<> root = Root(*source, &destroyed);
  EXPECT_EQ(PromiseRuntime::LiveFrameCount(), 3u);
  source.reset();
  EXPECT_EQ(PromiseRuntime::LiveFrameCount(), 0u);
  EXPECT_EQ(destroyed, 3);
  EXPECT_FALSE(root.IsCompleted());  // nothing completed it; it can still be terminated
  root.Terminate();
  EXPECT_TRUE(root.IsCompleted());
}

TEST_F(PromiseLifetimeTest, ChainTerminatedMidwayIsDestroyedOnceItsSourceGoes) {
  int destroyed = 0;
  std::optional<PromiseCompletionSource<>> source{PromiseCompletionSource<>()};
  {
    const Promise<> root = Root(*source, &destroyed);
    root.Terminate();
  }
  // The source could still fail its marked promise and resume the leaf, so all three stay.
  EXPECT_EQ(PromiseRuntime::LiveFrameCount(), 3u);
  source->SetResult();  // ignored by the marked promise
  EXPECT_EQ(PromiseRuntime::LiveFrameCount(), 3u);
  source.reset();
  EXPECT_EQ(PromiseRuntime::LiveFrameCount(), 0u);
  EXPECT_EQ(destroyed, 3);
}

TEST_F(PromiseLifetimeTest, MarkedFlowThatCanStillBeResumedIsKeptAndResumes) {
  std::vector<std::string> log;
  auto token = MakeCancellationToken();
  struct Flows {
    static Promise<> Outer(Promise<> inner, std::vector<std::string>* out) {
      co_await inner;
      out->push_back("outer resumed");
    }
  };
  {
    Promise<> inner = Promise<>::Create();
    const Promise<> outer = Flows::Outer(inner, &log);
    outer.WithToken(token);
    inner.WithToken(token);
  }
  // Only the token holds the two promises now; it can still resume the outer method.
  EXPECT_EQ(PromiseRuntime::LiveFrameCount(), 1u);
  token->Cancel();
  EXPECT_EQ(log, (std::vector<std::string>{"outer resumed"}));
  EXPECT_EQ(PromiseRuntime::LiveFrameCount(), 0u);
}

TEST_F(PromiseLifetimeTest, FlowWaitingOnAnUnreachablePromiseIsDestroyedAtTheNextSafePoint) {
  int destroyed = 0;
  struct Flows {
    static Promise<> WaitsOnNothing(int* counter) {
      Guard guard(counter);
      co_await PromiseCompletionSource<>().promise();
    }
  };
  { const Promise<> flow = Flows::WaitsOnNothing(&destroyed); }
  EXPECT_EQ(PromiseRuntime::LiveFrameCount(), 0u);
  EXPECT_EQ(destroyed, 1);
}

Promise<> AwaitsOther(std::shared_ptr<ManualAwaiter> awaiter, int* destroyed) {
  Guard guard(destroyed);
  co_await awaiter;
}

TEST_F(PromiseLifetimeTest, FlowOnAnotherAwaiterLivesWhileItsContinuationDoes) {
  int destroyed = 0;
  auto awaiter = std::make_shared<ManualAwaiter>();
  const Promise<> flow = AwaitsOther(awaiter, &destroyed);
  flow.Terminate();
  EXPECT_EQ(PromiseRuntime::LiveFrameCount(), 1u);
  awaiter->Forget();  // as an awaiter that will never resume its method
  EXPECT_EQ(PromiseRuntime::LiveFrameCount(), 0u);
  EXPECT_EQ(destroyed, 1);
}

TEST_F(PromiseLifetimeTest, FinishedFramesAreFreedAtOnce) {
  PromiseCompletionSource<> source;
  int destroyed = 0;
  const Promise<> root = Root(source, &destroyed);
  source.SetResult();
  EXPECT_TRUE(root.IsCompleted());
  EXPECT_EQ(PromiseRuntime::LiveFrameCount(), 0u);
  EXPECT_EQ(destroyed, 3);
}

TEST_F(PromiseLifetimeTest, DestroySuspendedFlowsEndsEvenResumableFrames) {
  PromiseCompletionSource<> source;
  int destroyed = 0;
  const Promise<> root = Root(source, &destroyed);
  PromiseRuntime::DestroySuspendedFlows();
  EXPECT_EQ(PromiseRuntime::LiveFrameCount(), 0u);
  EXPECT_EQ(destroyed, 3);
  source.SetResult();  // the stored continuations refer to destroyed frames: nothing happens
  EXPECT_FALSE(root.IsCompleted());
}

TEST_F(PromiseLifetimeTest, RestartingTerminatedFlowsKeepsFrameCountFlat) {
  std::optional<PromiseCompletionSource<>> field;
  int destroyed = 0;
  Promise<> running;
  for (int run = 0; run < 1000; ++run) {
    if (running) running.Terminate();
    field.emplace();  // each run waits on a fresh source, as game fields do
    running = Root(*field, &destroyed);
    ASSERT_LE(PromiseRuntime::LiveFrameCount(), 3u);
  }
  EXPECT_EQ(destroyed, 999 * 3);
  field.reset();  // the last run can no longer resume either
  EXPECT_EQ(PromiseRuntime::LiveFrameCount(), 0u);
  EXPECT_EQ(destroyed, 1000 * 3);
}

// An awaiter that only the waiting frame holds, as a tween's awaiter is: when its work is killed
// it forgets the continuation and then goes on using its own state.
class KilledWorkAwaiter final : public ITerminatePromiseListener {
 public:
  bool IsCompleted() const override { return false; }
  void OnTerminatePromise() override {}
  void OnCompleted(Continuation continuation) { _continuation = std::move(continuation); }
  void GetResult() const {}
  void Kill() {
    _continuation = {};  // the last way to resume the frame that owns this awaiter
    _killed = true;
  }

 private:
  Continuation _continuation;
  bool _killed = false;
};

Promise<> AwaitsKilledWork(std::shared_ptr<KilledWorkAwaiter> awaiter) { co_await awaiter; }

// A heap object owned by the waiting frame whose promise field is reassigned from outside.
struct PromiseHolder {
  Promise<> awaited = Promise<>::Create();
  int writes = 0;
};

Promise<> AwaitsHeldPromise(std::shared_ptr<PromiseHolder> holder) {
  const Promise<> awaited = holder->awaited;
  co_await awaited;
}

TEST_F(PromiseLifetimeTest, DropThatStrandsTheFrameOwningTheDropperIsCollectedAfterwards) {
  {
    auto awaiter = std::make_shared<KilledWorkAwaiter>();
    KilledWorkAwaiter* raw = awaiter.get();
    AwaitsKilledWork(std::move(awaiter));
    ASSERT_EQ(PromiseRuntime::LiveFrameCount(), 1u);
    raw->Kill();  // must not free the awaiter while it is still inside Kill
    EXPECT_EQ(PromiseRuntime::LiveFrameCount(), 0u);
  }
  {
    auto holder = std::make_shared<PromiseHolder>();
    PromiseHolder* raw = holder.get();
    AwaitsHeldPromise(std::move(holder));
    ASSERT_EQ(PromiseRuntime::LiveFrameCount(), 1u);
    raw->awaited = Promise<>::Create();  // the old promise was the frame's last outside root
    ++raw->writes;
    EXPECT_EQ(PromiseRuntime::LiveFrameCount(), 0u);
  }
}

// A handler of a method's own completion that throws: the exception leaves the call that resumed
// the method, the method's promise is completed once, and its frame still finishes.
Promise<> EndsOrFails(Promise<> gate, bool fail) {
  co_await gate;
  if (fail) throw testing::TestError("body");
}
Promise<> WaitsOnFreshSource() { co_await PromiseCompletionSource<>().promise(); }

TEST_F(PromiseLifetimeTest, ThrowingCompletionHandlerLeavesTheResumerAndTheFrameFinishes) {
  struct Case {
    const char* name;
    bool fail;
    bool inFinish;  // a finish handler, or else a continuation
  };
  for (const Case& c : {Case{"finish handler, method returns", false, true},
                        Case{"finish handler, method fails", true, true},
                        Case{"continuation, method returns", false, false},
                        Case{"continuation, method fails", true, false}}) {
    SCOPED_TRACE(c.name);
    const Promise<> gate = Promise<>::Create();
    const Promise<> method = EndsOrFails(gate, c.fail);
    int finishes = 0;
    method.finish() += engine::Lambda([&](Promise<>) {
      ++finishes;
      if (c.inFinish) throw std::runtime_error("handler");
    });
    if (!c.inFinish)
      method.GetAwaiter().OnCompleted(engine::Lambda([] { throw std::runtime_error("handler"); }));

    EXPECT_THROW(gate.SetResult(), std::runtime_error);
    EXPECT_EQ(finishes, 1);
    EXPECT_TRUE(method.IsCompleted());
    if (c.fail) {
      EXPECT_THROW(method.GetAwaiter().GetResult(), testing::TestError);
    } else {
      EXPECT_NO_THROW(method.GetAwaiter().GetResult());
    }
    EXPECT_EQ(PromiseRuntime::LiveFrameCount(), 0u);
    // Collection goes on: no frame is left counted as running.
    { const Promise<> lost = WaitsOnFreshSource(); }
    EXPECT_EQ(PromiseRuntime::LiveFrameCount(), 0u);
  }
}

Promise<int> ReturnsSeven(Promise<> gate) {
  co_await gate;
  co_return 7;
}

TEST_F(PromiseLifetimeTest, ThrowingContinuationOfATypedMethodLeavesTheResumer) {
  const Promise<> gate = Promise<>::Create();
  const Promise<int> method = ReturnsSeven(gate);
  method.GetAwaiter().OnCompleted(engine::Lambda([] { throw std::runtime_error("handler"); }));
  EXPECT_THROW(gate.SetResult(), std::runtime_error);
  EXPECT_EQ(method.GetAwaiter().GetResult(), 7);
  EXPECT_EQ(PromiseRuntime::LiveFrameCount(), 0u);
}

// The end of every engine frame is a safe point: a drop outside every runtime operation (here, a
// source going out of scope) leaves its frames to be collected there.
class PromiseLifetimeEngineTest : public engine::testing::TestEngine {};

TEST_F(PromiseLifetimeEngineTest, DropOutsideAnyOperationIsCollectedAtTheEndOfTheFrame) {
  int destroyed = 0;
  std::optional<PromiseCompletionSource<>> source{PromiseCompletionSource<>()};
  const Promise<> leaf = Leaf(*source, &destroyed);
  source.reset();
  EXPECT_EQ(Internal::FrameRegistry::Instance().FrameCount(), 1u);  // not inside the drop
  EXPECT_EQ(destroyed, 0);
  Step();
  EXPECT_EQ(Internal::FrameRegistry::Instance().FrameCount(), 0u);
  EXPECT_EQ(destroyed, 1);
}

}  // namespace
}  // namespace Zarn::Core::Asyncs
