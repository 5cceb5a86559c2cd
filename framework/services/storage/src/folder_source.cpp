/*
 * Maps a folder type to a factory for sources that give the folder's path.
 * FolderSourceFactoryChooser passes every type on to the Android chooser, and a path is looked up
 * when GetPath is called, not when the factory is chosen.
 */
#include "framework/services/storage/folder_source.h"

#include "engine/platform/paths.h"
#include "framework/services/storage/android_folders.h"

namespace Zarn::Storage {

std::string EnginePersistentDataFolderSource::GetPath() {
  return engine::Paths::persistentData().string();
}

std::unique_ptr<IFolderSourceFactory> AndroidFolderSourceFactoryChooser::CreateFactory(
    FolderType type) {
  switch (type) {
    // An unset type shares the persistent data folder instead of being refused.
    case FolderType::None:
    case FolderType::EnginePersistentDataPath:
      return std::make_unique<FolderSourceFactory<EnginePersistentDataFolderSource>>();
    case FolderType::AndroidFiles:
      return std::make_unique<AndroidFolders::AndroidDefaultFolderFactory>(
          std::string(AndroidFolders::AndroidFolderConstants::getFilesDirMethod));
    case FolderType::AndroidAppDataFolder:
      return std::make_unique<FolderSourceFactory<AndroidFolders::AndroidAppDataFolder>>();
  }
  // Reached by a number cast to the type that matches none of the cases.
  throw ArgumentOutOfRangeError("type", static_cast<std::int32_t>(type));
}

std::unique_ptr<IFolderSourceFactory> FolderSourceFactoryChooser::CreateFactory(FolderType type) {
  return AndroidFolderSourceFactoryChooser::CreateFactory(type);
}

}  // namespace Zarn::Storage
