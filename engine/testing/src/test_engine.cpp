#include "engine/testing/test_engine.h"

#include "engine/core/time.h"
#include "engine/loop/app.h"
#include "engine/runtime/main_thread_context.h"
#include "engine/runtime/random.h"
#include "engine/runtime/workers.h"

namespace engine::testing {

void TestEngine::SetUp() {
  MainThreadContext::Current().ResetForTests();
  Workers::SetMode(WorkerMode::Inline);
  Random::ResetForTests();
  Random::Seed(1);
  App::ResetForTests();
  logs_.emplace();
  engine_.emplace();
  // After the engine: a new engine starts its clocks from scratch.
  Time::SetRealtimeSource([] { return Time::unscaledTime(); });
}

void TestEngine::TearDown() {
  engine_.reset();  // shuts down: scenes, routines, workers
  Time::SetRealtimeSource(nullptr);
  MainThreadContext::Current().ResetForTests();  // posted work that never ran goes too
  logs_.reset();
}

void TestEngine::Step(int frames) {
  for (int i = 0; i < frames; ++i) Step();
}

void TestEngine::StepSeconds(double seconds) { engine_->RunSeconds(seconds); }

bool TestEngine::StepUntil(const std::function<bool()>& condition, int maxFrames) {
  return engine_->RunUntil(condition, maxFrames);
}

}  // namespace engine::testing
