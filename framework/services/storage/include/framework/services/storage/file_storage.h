#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "framework/services/storage/folder_source.h"
#include "framework/services/storage/storage.h"

namespace Zarn::Storage {

// Each key is a file in the folder its source names. Values are written as UTF-8 without a
// byte-order mark and replace the file atomically, so a crash leaves the old value or the new,
// never half of one. The folder must exist; a missing folder or a write error throws.
class FileStorage final : public IStorage {
 public:
  explicit FileStorage(std::shared_ptr<IFolderSource> folderSource);

  bool Exists(std::string_view file) override;
  void Delete(std::string_view file) override;
  void Write(std::string_view file, std::string_view value) override;
  // A leading byte-order mark is honoured; a missing file reads as "".
  std::string Read(std::string_view file) override;

  // The folder joined with the key (the folder is asked for on every call).
  std::filesystem::path BuildPath(std::string_view file);

 private:
  const std::shared_ptr<IFolderSource> _folderSource;
};

// Every store it makes shares the one folder source it was given.
class FileStorageFactory final : public IStorageFactory {
 public:
  explicit FileStorageFactory(std::shared_ptr<IFolderSource> folderSource);
  std::unique_ptr<IStorage> Create() override;

 private:
  const std::shared_ptr<IFolderSource> _folderSource;
};

}  // namespace Zarn::Storage
