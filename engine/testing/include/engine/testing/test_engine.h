#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include <gtest/gtest.h>

#include "engine/log/log_capture.h"
#include "engine/loop/engine.h"
#include "engine/testing/fake_web_transport.h"

namespace engine::testing {

// A fresh, deterministic engine per test, with the engine's modules installed: frames of exactly
// 1/60 s, the random generators reset (the global one seeded with 1), a rebound main-thread
// context, inline workers, real time that follows the frames, and a log capture. The platform
// services start over a temporary data root (removed at the end), with in-memory preferences and
// the fake web transport (fakeTransport()), so no test touches the user's files or the network
// unless it sets that up itself.
//
// The engine is made by the fixture's constructor, so members of derived fixtures may be engine
// objects. SetUp installs the modules of higher layers through InstallModules. TearDown shuts the
// engine down, so a test that leaks objects, routines or posted work shows up under the leak
// checker; a test may call TearDown and then SetUp for a fresh engine.
class TestEngine : public ::testing::Test {
 protected:
  static constexpr double kFrameTime = 1.0 / 60.0;

  TestEngine();
  ~TestEngine() override;
  void SetUp() override;
  void TearDown() override;
  // The modules of higher layers; the engine's own are installed already.
  virtual void InstallModules(Engine& /*made*/) {}

  Engine& engine() { return *_engine; }
  const std::filesystem::path& dataRoot() const { return _dataRoot; }
  // The transport the engine started with (a test may replace it, and then this one is gone).
  FakeWebTransport& fakeTransport() { return *_fakeTransport; }
  LogCapture& logs() { return *_logs; }

  void Step() { _engine->Tick(kFrameTime); }
  void Step(int frames);
  // Whole frames covering `seconds`.
  void StepSeconds(double seconds);
  // Steps until `condition` holds, testing it before each frame; false when it never did
  // within `maxFrames`.
  bool StepUntil(const std::function<bool()>& condition, int maxFrames = 600);
  // The same for work on real threads (workers, sockets): frames a millisecond apart until the
  // condition holds or `seconds` of real time pass, so a loaded machine cannot fail the test.
  bool StepUntilRealtime(const std::function<bool()>& condition, double seconds = 10.0);

 private:
  void StartEngine();
  void SetUpPlatform();

  std::filesystem::path _dataRoot;
  FakeWebTransport* _fakeTransport = nullptr;
  std::optional<LogCapture> _logs;
  std::optional<Engine> _engine;
  bool _higherModulesInstalled = false;
};

}  // namespace engine::testing
