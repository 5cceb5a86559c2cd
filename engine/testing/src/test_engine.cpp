#include "engine/testing/test_engine.h"

#include "engine/core/time.h"
#include "engine/loop/app.h"
#include "engine/modules/install_modules.h"
#include "engine/runtime/main_thread_context.h"
#include "engine/runtime/random.h"
#include "engine/runtime/workers.h"

namespace engine::testing {

TestEngine::TestEngine() { StartEngine(); }

TestEngine::~TestEngine() { TestEngine::TearDown(); }

void TestEngine::SetUp() {
  if (!engine_) StartEngine();
  if (!higherModulesInstalled_) {
    InstallModules(*engine_);
    higherModulesInstalled_ = true;
  }
}

void TestEngine::StartEngine() {
  MainThreadContext::Current().ResetForTests();
  Workers::SetMode(WorkerMode::Inline);
  Random::ResetForTests();
  Random::Seed(1);
  App::ResetForTests();
  logs_.emplace();
  engine_.emplace();
  ::engine::InstallModules(*engine_);
  // After the engine: a new engine starts its clocks from scratch.
  Time::SetRealtimeSource([] { return Time::unscaledTime(); });
}

void TestEngine::TearDown() {
  if (!engine_) return;
  engine_.reset();  // shuts down: scenes, routines, workers
  higherModulesInstalled_ = false;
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
