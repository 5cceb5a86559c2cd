#include "engine/platform/atomic_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include "engine/platform/file_error.h"

namespace engine {

namespace {

std::error_code LastError() { return {errno, std::generic_category()}; }

// Closes the descriptor and removes the temporary file unless the replacement went through.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::filesystem::path& folder, const std::filesystem::path& name) {
    std::string pattern = (folder / ("." + name.string() + ".tmp-XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    _fd = ::mkstemp(buffer.data());
    if (_fd < 0) {
      throw FileError("Could not create a temporary file for", folder / name, LastError());
    }
    _path = buffer.data();
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    Close();
    if (!_published) {
      ::unlink(_path.c_str());
    }
  }

  int fd() const { return _fd; }
  const std::string& path() const { return _path; }
  bool Close() {
    if (_fd < 0) {
      return true;
    }
    const int result = ::close(_fd);
    _fd = -1;
    return result == 0;
  }
  void MarkPublished() { _published = true; }

 private:
  int _fd = -1;
  std::string _path;
  bool _published = false;
};

void WriteAll(int fd, std::span<const std::uint8_t> bytes, const std::filesystem::path& target) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t result = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (result < 0) {
      if (errno == EINTR) {
        continue;
      }
      throw FileError("Could not write", target, LastError());
    }
    written += static_cast<std::size_t>(result);
  }
}

void SyncFolder(const std::filesystem::path& folder) {
  // Makes the rename itself durable; a failure here cannot undo the replacement, so it is ignored.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace

void ReplaceFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                           RenameFunction rename) {
  if (rename == nullptr) {
    rename = &std::rename;
  }
  std::filesystem::path folder = target.parent_path();
  if (folder.empty()) {
    folder = ".";
  }
  TemporaryFile temporary(folder, target.filename());

  struct stat existing {};
  if (::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
    ::fchmod(temporary.fd(), existing.st_mode & 07777);
  }
  WriteAll(temporary.fd(), bytes, target);
  if (::fsync(temporary.fd()) != 0) {
    throw FileError("Could not flush", target, LastError());
  }
  if (!temporary.Close()) {
    throw FileError("Could not close", target, LastError());
  }
  if (rename(temporary.path().c_str(), target.c_str()) != 0) {
    const std::error_code error =
        errno != 0 ? LastError() : std::make_error_code(std::errc::io_error);
    throw FileError("Could not replace", target, error);
  }
  temporary.MarkPublished();
  SyncFolder(folder);
}

}  // namespace engine
