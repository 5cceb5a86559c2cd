#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/log/log.h"
#include "engine/testing/test_engine.h"
#include "framework/async/async_state.h"
#include "framework/async/internal/planner_synchronization_context.h"
#include "framework/async/planner.h"
#include "framework/async/promise.h"
#include "framework/async/promise_runtime.h"

namespace Zarn::Core::Asyncs::testing {

// A fresh engine per test; at its end the planner's state is gone and no flow frame is left.
class PlannerTest : public engine::testing::TestEngine {
 protected:
  void SetUp() override {
    engine::testing::TestEngine::SetUp();
    engine::Log::SetStderrEnabled(false);
  }
  void TearDown() override {
    engine::testing::TestEngine::TearDown();
    engine::Log::SetStderrEnabled(true);
    EXPECT_EQ(Planner::Context().ChainCount(), 0u);
    EXPECT_EQ(PromiseRuntime::LiveFrameCount(), 0u);
  }

  // One planner pass without the rest of a frame: for ordering checks inside one frame.
  static void Pass() { Planner::Context().Update(); }

  std::vector<std::string> _log;
};

// A flow that awaits the state and notes when it resumes.
inline Promise<> AwaitState(std::shared_ptr<AsyncState> state, std::vector<std::string>* log,
                            std::string label) {
  const std::shared_ptr<AsyncStateAwaiter> awaiter = state->GetAwaiter();
  co_await awaiter;
  log->push_back(label);
}

// The same through the awaiter's result.
inline Promise<bool> AwaitStateResult(std::shared_ptr<AsyncState> state) {
  const std::shared_ptr<AsyncStateAwaiter> awaiter = state->GetAwaiter();
  const VoidTaskResult result = co_await awaiter;
  co_return result == VoidTaskResult::Empty;
}

}  // namespace Zarn::Core::Asyncs::testing
