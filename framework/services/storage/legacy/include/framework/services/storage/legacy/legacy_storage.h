#pragma once

// The earlier layout of the user storage. It keeps its own default store and reports migrations
// to the analytics pipeline; everything else is the current storage itself, so both layouts use
// the same cipher, keys, stored-text format, record files and dumps and read what the other
// writes.

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "framework/services/storage/android_folders.h"
#include "framework/services/storage/crypt_helper.h"
#include "framework/services/storage/file_storage.h"
#include "framework/services/storage/folder_source.h"
#include "framework/services/storage/migration_storage_file_comparer.h"
#include "framework/services/storage/prefs_storage.h"
#include "framework/services/storage/storage.h"
#include "framework/services/storage/storage_type.h"
#include "framework/services/storage/user_model_types.h"
#include "framework/services/storage/zarn_encoding.h"

namespace Zarn::Analytics {
class IAnalyticsFacade;
}

namespace Zarn::Users {

using CryptHelper = ::Zarn::Storage::CryptHelper;
using ZarnEncoding = ::Zarn::Storage::ZarnEncoding;

// A class with a constructor only, as in the current layout.
class ZarnBinaryFormatter {
 public:
  ZarnBinaryFormatter() = default;
};

}  // namespace Zarn::Users

namespace Zarn::Users::Storage::Old {

using IStorage = ::Zarn::Storage::IStorage;
using StoredValue = ::Zarn::Storage::StoredValue;
using IStorageFactory = ::Zarn::Storage::IStorageFactory;
using IFolderSource = ::Zarn::Storage::IFolderSource;
using IFolderSourceFactory = ::Zarn::Storage::IFolderSourceFactory;
using StorageType = ::Zarn::Storage::StorageType;
using FolderType = ::Zarn::Storage::FolderType;
using DummyStorage = ::Zarn::Storage::DummyStorage;
using DummyStorageFactory = ::Zarn::Storage::DummyStorageFactory;
using FileStorage = ::Zarn::Storage::FileStorage;
using FileStorageFactory = ::Zarn::Storage::FileStorageFactory;
using PrefsStorage = ::Zarn::Storage::PrefsStorage;
template <class T>
using StorageFactory = ::Zarn::Storage::StorageFactory<T>;
template <class T>
using FolderSourceFactory = ::Zarn::Storage::FolderSourceFactory<T>;
using FolderSourceFactoryChooser = ::Zarn::Storage::FolderSourceFactoryChooser;
using AndroidFolderSourceFactoryChooser = ::Zarn::Storage::AndroidFolderSourceFactoryChooser;
using EnginePersistentDataFolderSource = ::Zarn::Storage::EnginePersistentDataFolderSource;
using MigrationCompareResult = ::Zarn::Storage::MigrationCompareResult;
template <class TUserModel>
using MigrationStorageFileComparer = ::Zarn::Storage::MigrationStorageFileComparer<TUserModel>;

// The names of the migration events and their parameters.
struct ZarnStorageAnalytics {
  static constexpr std::string_view startMigrationEvent = "start_migration";
  static constexpr std::string_view finishMigrationEvent = "finish_migration";
  static constexpr std::string_view migrationException = "migration_exception";
  static constexpr std::string_view migrationSourceParameter = "migration_source";
  static constexpr std::string_view migrationTargetParameter = "migration_target";
  static constexpr std::string_view exceptionParameter = "exception";
};

// This layout's default store (its own, apart from the current layout's) and the stores of each
// kind. Main thread only.
class ZarnStorage {
 public:
  // Made on first use: files in the Android application files folder.
  static IStorage& defaultStorage();
  static void OverrideStorage(IStorageFactory& storageFactory);

  static std::unique_ptr<IStorage> CreateStorage(StorageType storageType);
  static std::unique_ptr<IStorageFactory> CreateStorageFactory(StorageType storageType);
  static std::unique_ptr<IStorage> CreatePrefStorage();
  static std::unique_ptr<IStorage> CreateFileStorage(FolderType folderType);
  static bool AreStorageEqual(const IStorage* a, const IStorage* b) { return a == b; }

  // As the current layout's migration, but "start_migration", "finish_migration" and
  // "migration_exception" go to the analytics facade, each with "migration_source" and
  // "migration_target" (and "exception" with the failure's message). Needs a running engine when
  // there is a file to move.
  static void Migrate(StorageType sourceStorageType, StorageType targetStorageType,
                      std::span<const std::string> files);

  // Forgets the default store (and any override).
  static void ResetForTests();

 private:
  static Analytics::IAnalyticsFacade& _analyticsFacade();
};

}  // namespace Zarn::Users::Storage::Old

namespace Zarn::Users::Storage::AndroidFolders::Old {

using AndroidDefaultFolder = ::Zarn::Storage::AndroidFolders::AndroidDefaultFolder;
using AndroidDefaultFolderFactory = ::Zarn::Storage::AndroidFolders::AndroidDefaultFolderFactory;
using AndroidAppDataFolder = ::Zarn::Storage::AndroidFolders::AndroidAppDataFolder;
using AndroidExternalFilesFolder = ::Zarn::Storage::AndroidFolders::AndroidExternalFilesFolder;
using AndroidFolderConstants = ::Zarn::Storage::AndroidFolders::AndroidFolderConstants;
using FoldersPath = ::Zarn::Storage::AndroidFolders::FoldersPath;

}  // namespace Zarn::Users::Storage::AndroidFolders::Old

namespace Zarn::Storage::Old {

using AndroidFolder = ::Zarn::Storage::AndroidFolder;

}  // namespace Zarn::Storage::Old
