#include "engine/testing/test_engine.h"

#include <stdlib.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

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
  SetUpPlatform();
  // After the engine: a new engine starts its clocks from scratch.
  Time::SetRealtimeSource([] { return Time::unscaledTime(); });
}

void TestEngine::SetUpPlatform() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tuffin-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary data root");
  dataRoot_ = pattern;
  Paths::SetDataRoot(dataRoot_);
  PlayerPreferences::SetCurrent(
      std::make_unique<PlayerPreferences>(std::make_unique<MemoryPreferencesStore>()));
  auto transport = std::make_unique<FakeWebTransport>();
  fakeTransport_ = transport.get();
  WebTransport::SetCurrent(std::move(transport));
}

void TestEngine::TearDown() {
  if (!engine_) return;
  engine_.reset();  // shuts down: scenes, routines, workers
  fakeTransport_ = nullptr;
  higherModulesInstalled_ = false;
  std::error_code ignored;
  std::filesystem::remove_all(dataRoot_, ignored);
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
