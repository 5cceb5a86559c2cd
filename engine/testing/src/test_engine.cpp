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
  if (!_engine) StartEngine();
  if (!_higherModulesInstalled) {
    InstallModules(*_engine);
    _higherModulesInstalled = true;
  }
}

void TestEngine::StartEngine() {
  MainThreadContext::Current().ResetForTests();
  Workers::SetMode(WorkerMode::Inline);
  Random::ResetForTests();
  Random::Seed(1);
  App::ResetForTests();
  _logs.emplace();
  _engine.emplace();
  ::engine::InstallModules(*_engine);
  // After the engine: a new engine starts its clocks from scratch.
  Time::SetRealtimeSource([] { return Time::unscaledTime(); });
}

void TestEngine::TearDown() {
  if (!_engine) return;
  _engine.reset();  // shuts down: scenes, routines, workers
  _higherModulesInstalled = false;
  MainThreadContext::Current().ResetForTests();  // posted work that never ran goes too
  _logs.reset();
}

void TestEngine::Step(int frames) {
  for (int i = 0; i < frames; ++i) Step();
}

void TestEngine::StepSeconds(double seconds) { _engine->RunSeconds(seconds); }

bool TestEngine::StepUntil(const std::function<bool()>& condition, int maxFrames) {
  return _engine->RunUntil(condition, maxFrames);
}

}  // namespace engine::testing
