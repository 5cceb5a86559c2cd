#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/services/storage/folder_source.h"

namespace Zarn::Storage {

// A folder of the Android application, found through the engine's Android bridge. Each Android
// object obtained is released when the call ends; a failure on the Android side (no current
// activity) reaches the caller as engine::AndroidError.
class AndroidFolder : public IFolderSource {
 public:
  std::string GetPath() override = 0;
};

}  // namespace Zarn::Storage

namespace Zarn::Storage::AndroidFolders {

// The names the Android folder sources call by.
struct AndroidFolderConstants {
  static const std::string enginePlayerClass;
  static constexpr std::string_view engineActivityStaticField = "currentActivity";
  static constexpr std::string_view applicationInfoField = "applicationInfo";
  static constexpr std::string_view dataDirField = "dataDir";
  static constexpr std::string_view getAbsolutePathMethod = "getAbsolutePath";
  static constexpr std::string_view getFilesDirMethod = "getFilesDir";
  static constexpr std::string_view getCacheDirMethod = "getCacheDir";
  static constexpr std::string_view getExternalFilesDirMethod = "getExternalFilesDir";
  static constexpr std::string_view getExternalCacheDirMethod = "getExternalCacheDir";
  static constexpr std::string_view getPackageManagerMethod = "getPackageManager";
  static constexpr std::string_view getPackageNameMethod = "getPackageName";
  static constexpr std::string_view getPackageInfoMethod = "getPackageInfo";
};

// currentActivity.<getPathMethod>().getAbsolutePath().
class AndroidDefaultFolder final : public AndroidFolder {
 public:
  explicit AndroidDefaultFolder(std::string getPathMethod)
      : _getPathMethod(std::move(getPathMethod)) {}
  std::string GetPath() override;

 private:
  const std::string _getPathMethod;
};

// currentActivity.<getPathMethod>(null).getAbsolutePath(): the root of the external files folder.
class AndroidExternalFilesFolder final : public AndroidFolder {
 public:
  explicit AndroidExternalFilesFolder(std::string getPathMethod)
      : _getPathMethod(std::move(getPathMethod)) {}
  std::string GetPath() override;

 private:
  const std::string _getPathMethod;
};

// currentActivity.getPackageManager().getPackageInfo(getPackageName(), 0).applicationInfo.dataDir.
class AndroidAppDataFolder final : public AndroidFolder {
 public:
  std::string GetPath() override;
};

class AndroidDefaultFolderFactory final : public IFolderSourceFactory {
 public:
  explicit AndroidDefaultFolderFactory(std::string getPathMethod)
      : _getPathMethod(std::move(getPathMethod)) {}
  std::unique_ptr<IFolderSource> Create() override;

 private:
  const std::string _getPathMethod;
};

// The Android folders the framework knows. Building it asks nothing of the platform; nothing
// reads it.
struct FoldersPath {
  static const AndroidDefaultFolder _filesFolder;
  static const AndroidDefaultFolder _cacheFolder;
  static const AndroidExternalFilesFolder _externalFilesFolder;
  static const AndroidDefaultFolder _externalCacheFolder;
  static const AndroidAppDataFolder _appDataFolder;
};

}  // namespace Zarn::Storage::AndroidFolders
