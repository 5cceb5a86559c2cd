#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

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

// Every platform test starts from a fresh platform over a temporary data root, with inline
// workers and quiet stderr, and leaves nothing behind.
class PlatformTest : public ::testing::Test {
 protected:
  PlatformTest();
  ~PlatformTest() override;

  const std::filesystem::path& root() const { return _root.path(); }

  // Runs frames of platform pump and posted work until `done` holds or ten seconds pass.
  // Network tests wait on real sockets, so frames are a millisecond apart.
  bool PumpUntil(const std::function<bool()>& done);
  void PumpFrames(int frames);

 private:
  TempFolder _root;
};

std::vector<std::string> FolderEntries(const std::filesystem::path& folder);

}  // namespace engine::testing_support
