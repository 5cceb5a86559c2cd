#pragma once

#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/runtime/main_thread_context.h"
#include "engine/runtime/workers.h"

namespace engine {

// A clean main-thread context bound to the test thread, a quiet console, and worker threads
// joined afterwards.
class RuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetStderrEnabled(false);
    context().ResetForTests();
  }
  void TearDown() override {
    Workers::Shutdown();
    Workers::SetMode(WorkerMode::Threaded);
    context().ResetForTests();
    Log::SetStderrEnabled(true);
  }

  static MainThreadContext& context() { return MainThreadContext::Current(); }
};

}  // namespace engine
