#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "async_test_support.h"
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
  explicit Guard(int* counter) : counter_(counter) {}
  Guard(const Guard&) = delete;
  Guard& operator=(const Guard&) = delete;
  ~Guard() { ++*counter_; }
  int* counter_;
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
}

}  // namespace
}  // namespace Zarn::Core::Asyncs
