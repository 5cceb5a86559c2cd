/*
 * Gives each platform test a temporary data root of its own and resets process-wide state both
 * before and after it, so tests do not inherit queued work or services. The pumping helpers do a
 * small part of an engine frame: a service pump, then a drain of the main thread.
 */
#include "platform_test_support.h"

#include <stdlib.h>

#include "engine/log/log.h"
#include "engine/platform/paths.h"
#include "engine/platform/platform_services.h"
#include "engine/runtime/main_thread_context.h"
#include "engine/runtime/workers.h"

namespace engine::testing_support {

TempFolder::TempFolder() {
  // mkdtemp writes the chosen name over the X characters in place, so the pattern must be a
  // mutable string.
  std::string pattern =
      (std::filesystem::temp_directory_path() / "tuffin-platform-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("no temporary folder");
  }
  _path = pattern;
}

TempFolder::~TempFolder() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(_path, ignored);
}

PlatformTest::PlatformTest() {
  Log::SetStderrEnabled(false);
  MainThreadContext::Current().ResetForTests();
  Workers::SetMode(WorkerMode::Inline);
  PlatformServices::ResetForTests();
  Paths::SetDataRoot(_root.path());
}

PlatformTest::~PlatformTest() {
  PlatformServices::ResetForTests();
  Workers::Shutdown();
  Workers::SetMode(WorkerMode::Inline);
  MainThreadContext::Current().ResetForTests();
  Log::SetStderrEnabled(true);
}

bool PlatformTest::PumpUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The condition is tested before the deadline, so one that already holds returns true without
  // pumping.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    PlatformServices::Pump();
    MainThreadContext::Current().Drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

void PlatformTest::PumpFrames(int frames) {
  for (int i = 0; i < frames; ++i) {
    PlatformServices::Pump();
    // Draining after the pump lets completions posted by it run within the same frame.
    MainThreadContext::Current().Drain();
  }
}

std::vector<std::string> FolderEntries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // directory_iterator gives no particular order, so sorting makes listings comparable.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace engine::testing_support
