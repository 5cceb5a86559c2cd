/*
 * Replaces a file's content so that a reader finds either the old bytes or the new ones, not a
 * mixture. ReplaceFileAtomically writes a temporary file in the target's own folder, flushes and
 * closes it, renames it over the target and then syncs the folder. If a step before the end of the
 * rename throws, TemporaryFile's destructor removes the temporary file. Those that a killed
 * process leaves behind are known by their name pattern, and RemoveStaleReplacementFiles deletes
 * them.
 */
#include "engine/platform/atomic_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/platform/file_error.h"

namespace engine {

namespace {

std::error_code LastError() { return {errno, std::generic_category()}; }

// mkstemp's pattern: ".<name>.tmp-XXXXXX", the six X replaced by letters and digits.
constexpr std::string_view kTemporaryInfix = ".tmp-";
constexpr std::size_t kTemporarySuffixLength = 6;
// Nobody nests the data folders this deep; the bound keeps a strange tree from taking long.
constexpr int kMaxCleanupDepth = 16;

// Closes the descriptor and removes the temporary file unless the replacement went through.
class TemporaryFile {
 public:
  // The file lies in the target's folder because a rename cannot cross file systems. For
  // "save.dat" the pattern is ".save.dat.tmp-XXXXXX".
  explicit TemporaryFile(const std::filesystem::path& folder, const std::filesystem::path& name) {
    std::string leaf = ".";
    leaf.append(name.string()).append(kTemporaryInfix).append(kTemporarySuffixLength, 'X');
    std::string pattern = (folder / leaf).string();
    // mkstemp writes the chosen letters into the pattern itself, so it needs a writable buffer
    // that ends in a zero.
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
    // The descriptor is forgotten even when close fails; closing the same number again could hit a
    // file opened since.
    const int result = ::close(_fd);
    _fd = -1;
    return result == 0;
  }
  // After the rename the temporary name no longer belongs to this object, so the destructor must
  // leave it alone.
  void MarkPublished() { _published = true; }

 private:
  int _fd = -1;
  std::string _path;
  bool _published = false;
};

// write may take fewer bytes than it was given: if it takes 4 of 10, the next round offers the 6
// from offset 4. A call cut off by a signal is simply repeated.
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

// lstat looks at the entry itself, so a symbolic link with a matching name is not taken for a
// leftover, nor is a file of another user.
bool IsStaleReplacementFile(const std::filesystem::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
}

std::size_t RemoveStaleIn(const std::filesystem::path& folder, int depthLeft) {
  std::size_t removed = 0;
  std::error_code error;
  // A folder that cannot be opened or read on ends its loop without an exception, and what was
  // removed until then still counts.
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::filesystem::path& path = entry->path();
    std::error_code ignored;
    // Linked folders are not entered, which keeps the clean-up inside the tree it was given.
    if (depthLeft > 0 && entry->is_directory(ignored) && !entry->is_symlink(ignored)) {
      removed += RemoveStaleIn(path, depthLeft - 1);
    } else if (IsReplacementTemporaryName(path.filename().string()) &&
               IsStaleReplacementFile(path) && ::unlink(path.c_str()) == 0) {
      ++removed;
    }
  }
  return removed;
}

}  // namespace

// The shortest match has 13 characters: the dot, one of the target's name, 5 for the infix and 6
// for the suffix, as in ".a.tmp-Ab12Cd".
bool IsReplacementTemporaryName(std::string_view name) {
  const std::size_t tail = kTemporaryInfix.size() + kTemporarySuffixLength;
  // A leading dot, at least one character of the target's name, then the tail.
  if (name.size() < 2 + tail || name.front() != '.') {
    return false;
  }
  const std::string_view infix = name.substr(name.size() - tail, kTemporaryInfix.size());
  const std::string_view suffix = name.substr(name.size() - kTemporarySuffixLength);
  return infix == kTemporaryInfix && std::all_of(suffix.begin(), suffix.end(), [](char c) {
           return std::isalnum(static_cast<unsigned char>(c)) != 0;
         });
}

// Depth 0 looks at the folder's own entries only. Nothing here tells a leftover from a temporary
// file still being written, so call it when no replacement is under way there.
std::size_t RemoveStaleReplacementFiles(const std::filesystem::path& folder, bool recursive) {
  return RemoveStaleIn(folder, recursive ? kMaxCleanupDepth : 0);
}

void ReplaceFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                           RenameFunction rename) {
  if (rename == nullptr) {
    rename = &std::rename;
  }
  std::filesystem::path folder = target.parent_path();
  // A bare file name has no parent path; its folder is the current one.
  if (folder.empty()) {
    folder = ".";
  }
  TemporaryFile temporary(folder, target.filename());

  // Whatever the umask and whatever was there before (a link's target included).
  if (::fchmod(temporary.fd(), S_IRUSR | S_IWUSR) != 0) {
    throw FileError("Could not protect", target, LastError());
  }
  WriteAll(temporary.fd(), bytes, target);
  // The bytes must reach the disk before the rename; otherwise a crash could leave the target's
  // name on an empty or partial file.
  if (::fsync(temporary.fd()) != 0) {
    throw FileError("Could not flush", target, LastError());
  }
  // close can report a late write error. It is checked here, while the old target is still in
  // place.
  if (!temporary.Close()) {
    throw FileError("Could not close", target, LastError());
  }
  if (rename(temporary.path().c_str(), target.c_str()) != 0) {
    // A rename function passed in by the caller may fail without setting errno; a general I/O
    // error stands in then.
    const std::error_code error =
        errno != 0 ? LastError() : std::make_error_code(std::errc::io_error);
    throw FileError("Could not replace", target, error);
  }
  temporary.MarkPublished();
  SyncFolder(folder);
}

}  // namespace engine
