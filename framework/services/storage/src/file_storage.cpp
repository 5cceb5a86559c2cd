#include "framework/services/storage/file_storage.h"

#include <stdexcept>

#include "engine/platform/file.h"
#include "framework/services/storage/file_key.h"

namespace Zarn::Storage {

FileStorage::FileStorage(std::shared_ptr<IFolderSource> folderSource)
    : _folderSource(std::move(folderSource)) {}

std::filesystem::path FileStorage::BuildPath(std::string_view file) {
  // Keys come from records and dumps; a key that is not a plain name could reach outside the
  // folder, so it is refused rather than joined.
  if (!IsPlainFileKey(file)) {
    throw std::invalid_argument("'" + std::string(file) + "' is not a plain file name");
  }
  return std::filesystem::path(_folderSource->GetPath()) / std::filesystem::path(file);
}

bool FileStorage::Exists(std::string_view file) { return engine::File::Exists(BuildPath(file)); }

void FileStorage::Delete(std::string_view file) { engine::File::Delete(BuildPath(file)); }

void FileStorage::Write(std::string_view file, std::string_view value) {
  engine::File::WriteAllText(BuildPath(file), value);
}

std::string FileStorage::Read(std::string_view file) {
  const std::filesystem::path path = BuildPath(file);
  if (!engine::File::Exists(path)) return {};
  return engine::File::ReadAllText(path);
}

FileStorageFactory::FileStorageFactory(std::shared_ptr<IFolderSource> folderSource)
    : _folderSource(std::move(folderSource)) {}

std::unique_ptr<IStorage> FileStorageFactory::Create() {
  return std::make_unique<FileStorage>(_folderSource);
}

}  // namespace Zarn::Storage
