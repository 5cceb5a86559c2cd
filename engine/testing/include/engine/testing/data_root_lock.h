#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace engine::testing {

// Whether a program (or an engine of this one) holds the lock of the data root `root`, as
// another program starting on it would find.
inline bool IsDataRootLocked(const std::filesystem::path& root) {
  const int fd = ::open((root / "data-root.lock").c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return locked;
}

}  // namespace engine::testing
