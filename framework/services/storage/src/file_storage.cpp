#include "framework/services/storage/file_storage.h"

#include <sys/stat.h>

#include <cerrno>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/platform/file.h"
#include "framework/services/storage/file_key.h"

namespace Zarn::Storage {

namespace {

// Record files are opened as they are: a link in a record's place is not a record.
engine::FileReadOptions RecordReadOptions(std::size_t maxValueBytes) {
  engine::FileReadOptions options;
  options.maxBytes = maxValueBytes;
  options.followLinks = false;
  return options;
}

}  // namespace

FileStorage::FileStorage(std::shared_ptr<IFolderSource> folderSource, std::size_t maxValueBytes)
    : _folderSource(std::move(folderSource)), _maxValueBytes(maxValueBytes) {}

std::filesystem::path FileStorage::BuildPath(std::string_view file) {
  // Keys come from records and dumps; a key that is not a plain name could reach outside the
  // folder, so it is refused rather than joined.
  if (!IsPlainFileKey(file)) {
    throw std::invalid_argument("'" + std::string(file) + "' is not a plain file name");
  }
  return std::filesystem::path(_folderSource->GetPath()) / std::filesystem::path(file);
}

bool FileStorage::Exists(std::string_view file) {
  return engine::File::KindOf(BuildPath(file)) != engine::FileKind::None;
}

void FileStorage::Delete(std::string_view file) { engine::File::Delete(BuildPath(file)); }

void FileStorage::Write(std::string_view file, std::string_view value) {
  const std::filesystem::path path = BuildPath(file);
  // A value the next read would refuse would be put aside unread at the next load: the write is
  // refused instead, and what is stored stays as it was.
  if (value.size() > _maxValueBytes) {
    throw engine::FileError(
        "Will not write more than " + std::to_string(_maxValueBytes) + " bytes to", path,
        std::make_error_code(std::errc::file_too_large));
  }
  engine::File::WriteAllText(path, value);
}

std::string FileStorage::Read(std::string_view file) { return ReadStoredValue(file).text; }

StoredValue FileStorage::ReadStoredValue(std::string_view file) {
  const std::filesystem::path path = BuildPath(file);
  if (engine::File::KindOf(path) == engine::FileKind::None) return {};
  const engine::Bytes bytes = engine::File::ReadAllBytes(path, RecordReadOptions(_maxValueBytes));
  return StoredValue{std::string(bytes.begin(), bytes.end()), engine::File::DecodeText(bytes)};
}

std::uintmax_t FileStorage::StoredSize(std::string_view file) {
  const std::filesystem::path path = BuildPath(file);
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return 0;
    throw engine::FileError("Could not look at", path,
                            std::error_code(errno, std::generic_category()));
  }
  return static_cast<std::uintmax_t>(info.st_size);
}

void FileStorage::Move(std::string_view from, std::string_view to) {
  engine::File::Move(BuildPath(from), BuildPath(to));
}

FileStorageFactory::FileStorageFactory(std::shared_ptr<IFolderSource> folderSource,
                                       std::size_t maxValueBytes)
    : _folderSource(std::move(folderSource)), _maxValueBytes(maxValueBytes) {}

std::unique_ptr<IStorage> FileStorageFactory::Create() {
  return std::make_unique<FileStorage>(_folderSource, _maxValueBytes);
}

}  // namespace Zarn::Storage
