/*
 * Reads, writes, moves and deletes whole files, turning failures of the system calls into
 * FileError with the path and the error code. Reads go through one descriptor with a size limit,
 * and text reads decode the bytes that ReadAllBytes returns. Both writes replace the file through
 * ReplaceFileAtomically. The Async variants run the same blocking functions on a worker.
 */
#include "engine/platform/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

#include "engine/platform/atomic_replace.h"
#include "engine/runtime/workers.h"
#include "text_decoding.h"

namespace engine {

namespace {

// Must be called before any other system call, which could overwrite errno.
std::error_code LastError() { return {errno, std::generic_category()}; }

// Closes a descriptor when the read ends, however it ends.
class Descriptor {
 public:
  explicit Descriptor(int fd) : _fd(fd) {}
  // A copy would close the same number twice, and by then it may belong to another file.
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { ::close(_fd); }

 private:
  int _fd;
};

FileError TooLarge(const std::filesystem::path& path, std::size_t maxBytes) {
  return FileError("Will not read more than " + std::to_string(maxBytes) + " bytes of", path,
                   std::make_error_code(std::errc::file_too_large));
}

// Makes a rename durable; a failure cannot undo it, so it is not reported.
void SyncFolder(const std::filesystem::path& folder) {
  // A bare name such as "save.bin" has an empty parent path, which means the current folder.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace

bool File::Exists(const std::filesystem::path& path) {
  std::error_code error;
  // Follows links, so a link to a regular file counts. A failed lookup gives false instead of
  // throwing.
  return std::filesystem::is_regular_file(path, error);
}

FileKind File::KindOf(const std::filesystem::path& path) {
  struct stat info {};
  // Looks at the link itself, so a link whose target is gone is still a Link and not None.
  if (::lstat(path.c_str(), &info) != 0) {
    // ENOTDIR means that a parent in the path is not a folder, so nothing can exist below it.
    if (errno == ENOENT || errno == ENOTDIR) {
      return FileKind::None;
    }
    throw FileError("Could not look at", path, LastError());
  }
  if (S_ISREG(info.st_mode)) return FileKind::Regular;
  if (S_ISDIR(info.st_mode)) return FileKind::Directory;
  if (S_ISLNK(info.st_mode)) return FileKind::Link;
  return FileKind::Other;
}

Bytes File::ReadAllBytes(const std::filesystem::path& path, const FileReadOptions& options) {
  // Non-blocking, so that a pipe in place of the file cannot hold the open; regular files
  // ignore the flag.
  int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  if (!options.followLinks) {
    // Applies to the last part of the path only; links among the parent folders are still
    // followed.
    flags |= O_NOFOLLOW;
  }
  const int fd = ::open(path.c_str(), flags);
  if (fd < 0) {
    if (errno == ELOOP && !options.followLinks) {
      throw FileError("Will not follow the symbolic link", path, LastError());
    }
    throw FileError("Could not open", path, LastError());
  }
  const Descriptor descriptor(fd);
  struct stat info {};
  // Asks the open descriptor and not the path, so the file checked is the file read even if the
  // name is replaced meanwhile.
  if (::fstat(fd, &info) != 0) {
    throw FileError("Could not read", path, LastError());
  }
  if (!S_ISREG(info.st_mode)) {
    throw FileError("Not a regular file", path,
                    std::make_error_code(S_ISDIR(info.st_mode) ? std::errc::is_a_directory
                                                               : std::errc::invalid_argument));
  }
  // Refused before the reserve below, so an oversized file costs no memory.
  if (static_cast<std::uintmax_t>(info.st_size) > options.maxBytes) {
    throw TooLarge(path, options.maxBytes);
  }
  Bytes bytes;
  bytes.reserve(static_cast<std::size_t>(info.st_size));
  std::uint8_t buffer[64 * 1024];
  for (;;) {
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count < 0) {
      // A signal arrived before any data was read; nothing is lost by trying again.
      if (errno == EINTR) {
        continue;
      }
      throw FileError("Could not read", path, LastError());
    }
    if (count == 0) {
      break;
    }
    // The file may have grown since it was measured.
    if (static_cast<std::size_t>(count) > options.maxBytes - bytes.size()) {
      throw TooLarge(path, options.maxBytes);
    }
    // Keeps bytes.size() within maxBytes, so the subtraction in the check above cannot wrap. With
    // a limit of 100 and 90 bytes held, a block of 10 is added and one of 11 is refused.
    bytes.insert(bytes.end(), buffer, buffer + count);
  }
  return bytes;
}

std::string File::ReadAllText(const std::filesystem::path& path, const FileReadOptions& options) {
  return DecodeText(ReadAllBytes(path, options));
}

std::string File::DecodeText(std::span<const std::uint8_t> bytes) {
  return detail::DecodeTextWithByteOrderMark(bytes);
}

void File::WriteAllBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  ReplaceFileAtomically(path, bytes);
}

void File::WriteAllText(const std::filesystem::path& path, std::string_view text) {
  ReplaceFileAtomically(path,
                        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void File::Move(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    SyncFolder(to.parent_path());
    return;
  }
  // An existing target gives EEXIST and is reported here; only a missing rename feature goes on to
  // the hard link.
  if (errno != EINVAL && errno != ENOSYS) {
    throw FileError("Could not move", from, LastError());
  }
  // A file system without the no-replace rename: a hard link also refuses an existing name.
  if (::link(from.c_str(), to.c_str()) != 0) {
    throw FileError("Could not move", from, LastError());
  }
  // Until this succeeds the file has both names, so a stop in between loses no data.
  if (::unlink(from.c_str()) != 0) {
    // Saved first, because the unlink that takes the new name back may change errno.
    const std::error_code error = LastError();
    ::unlink(to.c_str());
    throw FileError("Could not move", from, error);
  }
  SyncFolder(to.parent_path());
}

void File::Delete(const std::filesystem::path& path) {
  // A file that is already gone counts as deleted.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
    throw FileError("Could not delete", path, LastError());
  }
}

void File::CreateDirectory(const std::filesystem::path& path) {
  std::error_code error;
  // A folder that already exists is no error, and missing parents are made too.
  std::filesystem::create_directories(path, error);
  if (error) {
    throw FileError("Could not create the folder", path, error);
  }
}

// The Async functions take their arguments by value and move them into the task, which may run
// after the caller's own variables are gone.
Task<Bytes> File::ReadAllBytesAsync(std::filesystem::path path) {
  return Workers::Run([path = std::move(path)] { return ReadAllBytes(path); });
}

Task<std::string> File::ReadAllTextAsync(std::filesystem::path path) {
  return Workers::Run([path = std::move(path)] { return ReadAllText(path); });
}

Task<void> File::WriteAllBytesAsync(std::filesystem::path path, Bytes bytes) {
  return Workers::Run(
      [path = std::move(path), bytes = std::move(bytes)] { WriteAllBytes(path, bytes); });
}

Task<void> File::WriteAllTextAsync(std::filesystem::path path, std::string text) {
  return Workers::Run(
      [path = std::move(path), text = std::move(text)] { WriteAllText(path, text); });
}

}  // namespace engine
