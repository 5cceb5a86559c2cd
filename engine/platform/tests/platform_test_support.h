#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/loop/engine.h"

namespace engine::testing_support {

// A fresh temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return _path; }

 private:
  std::filesystem::path _path;
};

// Every platform test starts from a fresh engine with the platform installed, over a temporary
// data root, with inline workers and quiet stderr, and leaves nothing behind.
class PlatformTest : public ::testing::Test {
 protected:
  PlatformTest();
  ~PlatformTest() override;

  const std::filesystem::path& root() const { return _root.path(); }
  Engine& engine() { return *_engine; }
  // A later start of the program: a new engine, with nothing in memory from the last one, over
  // `dataRoot` (the test's root unless given).
  void Restart() { Restart(root()); }
  void Restart(const std::filesystem::path& dataRoot);
  // The same, leaving the data root to be resolved on first use (the default one).
  void RestartWithoutDataRoot();

  // Runs frames of platform pump and posted work until `done` holds or ten seconds pass.
  // Network tests wait on real sockets, so frames are a millisecond apart.
  bool PumpUntil(const std::function<bool()>& done);
  void PumpFrames(int frames);

 private:
  TempFolder _root;
  std::optional<Engine> _engine;
};

std::vector<std::string> FolderEntries(const std::filesystem::path& folder);

}  // namespace engine::testing_support
