#include "data_root_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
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

// The process the lock file names; 0 when it names none.
pid_t Holder(int fd) {
  char text[24] = {};
  const ssize_t count = ::pread(fd, text, sizeof text - 1, 0);
  pid_t pid = 0;
  if (count > 0) std::from_chars(text, text + count, pid);
  return pid;
}

// Names this process in the lock file, for the next program that finds the root taken.
void NameHolder(int fd) {
  const std::string pid = std::to_string(::getpid());
  if (::ftruncate(fd, 0) == 0) {
    static_cast<void>(::pwrite(fd, pid.data(), pid.size(), 0));
  }
}

}  // namespace

DataRootLock::DataRootLock(const std::filesystem::path& root) : _root(root) {
  const std::filesystem::path file = root / kFileName;
  // A link in the lock file's place is not followed.
  _fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
  if (_fd < 0) {
    Log::Warning("Paths: the data root " + root.string() + " cannot be locked (" + file.string() +
                 ": " + Reason() + "); another program could be using it too");
    return;
  }
  if (Lock(_fd, LOCK_EX | LOCK_NB) == 0) {
    _held = true;
    NameHolder(_fd);
    return;
  }
  if (errno == EWOULDBLOCK) {
    const pid_t holder = Holder(_fd);
    Log::Warning("Paths: the data root " + root.string() + " is in use by another program" +
                 (holder > 0 ? " (process " + std::to_string(holder) + ")" : std::string()) +
                 "; waiting until that one ends");
    if (Lock(_fd, LOCK_EX) == 0) {
      Log::Info("Paths: the data root " + root.string() + " is free now");
      _held = true;
      NameHolder(_fd);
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
