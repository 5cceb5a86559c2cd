#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "framework/services/storage/folder_source.h"
#include "framework/services/storage/storage.h"

namespace Zarn::Storage {

// Each key is a file in the folder its source names. Values are written as UTF-8 without a
// byte-order mark and replace the file atomically, so a crash leaves the old value or the new,
// never half of one; files are readable by their owner only. The folder must exist; a missing
// folder or a write error throws.
//
// What lies under a key's name is taken only when it is a regular file of at most the store's
// value limit. Anything else there (a folder, a symbolic link, a pipe) still exists, but reading
// it throws engine::FileError and it is never followed or opened for what it points to; so is a
// larger file (std::errc::file_too_large), which Move can still put aside. A write of a larger
// value fails the same way and leaves the file as it was, so nothing is stored that the store
// would not read back.
class FileStorage final : public IStorage {
 public:
  // Records are a few kilobytes; the limit only stops a damaged or planted file.
  static constexpr std::size_t kDefaultMaxValueBytes = 4 * 1024 * 1024;

  explicit FileStorage(std::shared_ptr<IFolderSource> folderSource,
                       std::size_t maxValueBytes = kDefaultMaxValueBytes);

  // Whether anything lies under the key's name.
  bool Exists(std::string_view file) override;
  void Delete(std::string_view file) override;
  void Write(std::string_view file, std::string_view value) override;
  // A leading byte-order mark is honoured; a missing file reads as "".
  std::string Read(std::string_view file) override;
  // The file's bytes and their text, from one read.
  StoredValue ReadStoredValue(std::string_view file) override;
  // The size of what lies under the key's name, which is not opened (0 when nothing is there).
  std::uintmax_t StoredSize(std::string_view file) override;
  // Renames the file; `to` must not exist.
  void Move(std::string_view from, std::string_view to) override;

  std::size_t maxValueBytes() const { return _maxValueBytes; }

  // The folder joined with the key (the folder is asked for on every call).
  std::filesystem::path BuildPath(std::string_view file);

 private:
  const std::shared_ptr<IFolderSource> _folderSource;
  const std::size_t _maxValueBytes;
};

// Every store it makes shares the one folder source it was given.
class FileStorageFactory final : public IStorageFactory {
 public:
  explicit FileStorageFactory(std::shared_ptr<IFolderSource> folderSource,
                              std::size_t maxValueBytes = FileStorage::kDefaultMaxValueBytes);
  std::unique_ptr<IStorage> Create() override;

 private:
  const std::shared_ptr<IFolderSource> _folderSource;
  const std::size_t _maxValueBytes;
};

}  // namespace Zarn::Storage
