#include "engine/platform/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "engine/platform/atomic_replace.h"
#include "engine/runtime/workers.h"
#include "text_decoding.h"

namespace engine {

namespace {

std::error_code LastError() { return {errno, std::generic_category()}; }

}  // namespace

bool File::Exists(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

Bytes File::ReadAllBytes(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    throw FileError("Could not open", path, LastError());
  }
  Bytes bytes;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    bytes.reserve(static_cast<std::size_t>(info.st_size));
  }
  std::uint8_t buffer[64 * 1024];
  for (;;) {
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count < 0) {
      if (errno == EINTR) {
        continue;
      }
      const std::error_code error = LastError();
      ::close(fd);
      throw FileError("Could not read", path, error);
    }
    if (count == 0) {
      break;
    }
    bytes.insert(bytes.end(), buffer, buffer + count);
  }
  ::close(fd);
  return bytes;
}

std::string File::ReadAllText(const std::filesystem::path& path) {
  return detail::DecodeTextWithByteOrderMark(ReadAllBytes(path));
}

void File::WriteAllBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  ReplaceFileAtomically(path, bytes);
}

void File::WriteAllText(const std::filesystem::path& path, std::string_view text) {
  ReplaceFileAtomically(path,
                        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void File::Delete(const std::filesystem::path& path) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
    throw FileError("Could not delete", path, LastError());
  }
}

void File::CreateDirectory(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::create_directories(path, error);
  if (error) {
    throw FileError("Could not create the folder", path, error);
  }
}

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
