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
  explicit RecordingListener(bool completed = false) : completed_(completed) {}
  bool IsCompleted() const override { return completed_; }
  void OnTerminatePromise() override { ++terminations; }
  int terminations = 0;

 private:
  bool completed_;
};

// An awaiter of another kind than a promise, completed by hand; it can also drop its waiting
// method, as an awaiter whose work was killed would.
class ManualAwaiter final : public ITerminatePromiseListener {
 public:
  bool IsCompleted() const override { return completed_; }
  void OnTerminatePromise() override { ++terminations; }
  void OnCompleted(Continuation continuation) { continuation_ = std::move(continuation); }
  int GetResult() const { return 42; }

  void Complete() {
    completed_ = true;
    const Continuation continuation = std::exchange(continuation_, {});
    continuation();
  }
  void Forget() { continuation_ = {}; }

  int terminations = 0;

 private:
  bool completed_ = false;
  Continuation continuation_;
};

struct TestError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

inline std::exception_ptr MakeError(const std::string& what) {
  return std::make_exception_ptr(TestError(what));
}

}  // namespace Zarn::Core::Asyncs::testing
