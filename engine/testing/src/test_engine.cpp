/*
 * Runs the life of a test's engine. The constructor starts it, SetUp adds the higher modules once,
 * the Step functions drive its frames, and TearDown takes everything apart in an order that
 * matters. SetUp after TearDown starts again with a new engine, data root and log capture.
 */
#include "engine/testing/test_engine.h"

#include <stdlib.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

#include "engine/core/time.h"
#include "engine/loop/app.h"
#include "engine/modules/install_modules.h"
#include "engine/platform/paths.h"
#include "engine/platform/player_preferences.h"
#include "engine/platform/preferences_store.h"
#include "engine/platform/web_transfer.h"
#include "engine/runtime/main_thread_context.h"
#include "engine/runtime/random.h"
#include "engine/runtime/workers.h"
#include "engine/testing/sample_types.h"

namespace engine::testing {

TestEngine::TestEngine() { StartEngine(); }

// Qualified, since a destructor cannot reach a derived override anyway. After a normal TearDown
// this returns at once, as the engine is already gone.
TestEngine::~TestEngine() { TestEngine::TearDown(); }

void TestEngine::SetUp() {
  // The first SetUp finds the constructor's engine; only one that follows a TearDown has to start
  // another.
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
  // Made before the engine and reset after it, so the capture spans startup and shutdown.
  _logs.emplace();
  _engine.emplace();
  ::engine::InstallModules(*_engine);
  InstallSampleJournal(*_engine);
  SetUpPlatform();
  // After the engine: a new engine starts its clocks from scratch.
  Time::SetRealtimeSource([] { return Time::unscaledTime(); });
}

void TestEngine::SetUpPlatform() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tuffin-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary data root");
  _dataRoot = pattern;
  Paths::SetDataRoot(_dataRoot);
  PlayerPreferences::SetCurrent(
      std::make_unique<PlayerPreferences>(std::make_unique<MemoryPreferencesStore>()));
  auto transport = std::make_unique<FakeWebTransport>();
  // Taken before ownership moves to WebTransport; the fixture only borrows it.
  _fakeTransport = transport.get();
  WebTransport::SetCurrent(std::move(transport));
}

void TestEngine::TearDown() {
  if (!_engine) return;
  // Goes first, while the data root and the log capture still exist for whatever the shutdown
  // does.
  _engine.reset();  // shuts down: scenes, routines, workers
  _fakeTransport = nullptr;
  _higherModulesInstalled = false;
  std::error_code ignored;
  std::filesystem::remove_all(_dataRoot, ignored);
  MainThreadContext::Current().ResetForTests();  // posted work that never ran goes too
  _logs.reset();
}

void TestEngine::Step(int frames) {
  for (int i = 0; i < frames; ++i) Step();
}

void TestEngine::StepSeconds(double seconds) { _engine->RunSeconds(seconds); }

bool TestEngine::StepUntilRealtime(const std::function<bool()>& condition, double seconds) {
  // Uses the steady clock because the engine's own real time advances only with its frames.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // Tested before the deadline, so a condition that already holds gives true without a frame, even
  // with `seconds` at 0.
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

bool TestEngine::StepUntil(const std::function<bool()>& condition, int maxFrames) {
  return _engine->RunUntil(condition, maxFrames);
}

}  // namespace engine::testing
