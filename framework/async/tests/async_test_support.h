#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/runtime/main_thread_context.h"
#include "engine/testing/test_engine.h"
#include "framework/async/async_interfaces.h"
#include "framework/async/promise_runtime.h"

namespace Zarn::Core::Asyncs::testing {

// Every test runs in a fresh engine, starts with an empty posted-work queue and ends with no
// frame left behind.
class AsyncTest : public engine::testing::TestEngine {
 protected:
  void TearDown() override {
    PromiseRuntime::DestroySuspendedFlows();
    engine::MainThreadContext::Current().ResetForTests();
    EXPECT_EQ(PromiseRuntime::LiveFrameCount(), 0u);
    TestEngine::TearDown();
  }
};

// A terminate listener that only records what reaches it.
class RecordingListener final : public ITerminatePromiseListener {
 public:
  explicit RecordingListener(bool completed = false) : _completed(completed) {}
  bool IsCompleted() const override { return _completed; }
  void OnTerminatePromise() override { ++terminations; }
  int terminations = 0;

 private:
  bool _completed;
};

// An awaiter of another kind than a promise, completed by hand; it can also drop its waiting
// method, as an awaiter whose work was killed would.
class ManualAwaiter final : public ITerminatePromiseListener {
 public:
  bool IsCompleted() const override { return _completed; }
  void OnTerminatePromise() override { ++terminations; }
  void OnCompleted(Continuation continuation) { _continuation = std::move(continuation); }
  int GetResult() const { return 42; }

  void Complete() {
    _completed = true;
    const Continuation continuation = std::exchange(_continuation, {});
    continuation();
  }
  void Forget() { _continuation = {}; }

  int terminations = 0;

 private:
  bool _completed = false;
  Continuation _continuation;
};

struct TestError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

inline std::exception_ptr MakeError(const std::string& what) {
  return std::make_exception_ptr(TestError(what));
}

}  // namespace Zarn::Core::Asyncs::testing
