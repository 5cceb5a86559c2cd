#pragma once

#include <filesystem>

namespace engine::detail {

// An advisory lock (flock) on "<data root>/data-root.lock", held for as long as the object lives,
// so that two programs never work in one data root at once; the file names the holder's process.
// Taking it waits, saying so in the log, while another program holds it. A root where no lock
// can be had (the lock file cannot be made, or the file system has no locks) is still used,
// unlocked, with a warning.
class DataRootLock {
 public:
  static constexpr const char* kFileName = "data-root.lock";

  explicit DataRootLock(const std::filesystem::path& root);
  DataRootLock(const DataRootLock&) = delete;
  DataRootLock& operator=(const DataRootLock&) = delete;
  ~DataRootLock();

  const std::filesystem::path& root() const { return _root; }
  // Whether this program holds the root alone; when it does not, another one may be writing
  // there.
  bool held() const { return _held; }

 private:
  std::filesystem::path _root;
  int _fd = -1;
  bool _held = false;
};

}  // namespace engine::detail
