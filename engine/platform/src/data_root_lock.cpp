#include "data_root_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "engine/log/log.h"

namespace engine::detail {

namespace {

std::string Reason() { return std::strerror(errno); }

// flock, tried again when a signal cuts the wait short.
int Lock(int fd, int operation) {
  int result = 0;
  do {
    result = ::flock(fd, operation);
  } while (result != 0 && errno == EINTR);
  return result;
}

}  // namespace

DataRootLock::DataRootLock(const std::filesystem::path& root) : _root(root) {
  const std::filesystem::path file = root / kFileName;
  // The lock file holds nothing; a link in its place is not followed.
  _fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
  if (_fd < 0) {
    Log::Warning("Paths: the data root " + root.string() + " cannot be locked (" + file.string() +
                 ": " + Reason() + "); another program could be using it too");
    return;
  }
  if (Lock(_fd, LOCK_EX | LOCK_NB) == 0) {
    _held = true;
    return;
  }
  if (errno == EWOULDBLOCK) {
    Log::Warning("Paths: the data root " + root.string() +
                 " is in use by another program; waiting until that one ends");
    if (Lock(_fd, LOCK_EX) == 0) {
      Log::Info("Paths: the data root " + root.string() + " is free now");
      _held = true;
      return;
    }
  }
  Log::Warning("Paths: the data root " + root.string() + " cannot be locked (" + Reason() +
               "); another program could be using it too");
}

DataRootLock::~DataRootLock() {
  // Closing the file lets the lock go.
  if (_fd >= 0) ::close(_fd);
}

}  // namespace engine::detail
