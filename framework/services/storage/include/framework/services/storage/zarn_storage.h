#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "framework/services/storage/folder_source.h"
#include "framework/services/storage/storage.h"
#include "framework/services/storage/storage_type.h"

namespace Zarn::Storage {

// The process-wide default store and the stores of each kind. Main thread only.
class ZarnStorage {
 public:
  // Made on first use from the default factory: files in the Android application files folder.
  static IStorage& defaultStorage();
  // Every later save and load uses a store from `storageFactory`; the old store's files stay.
  static void OverrideStorage(IStorageFactory& storageFactory);

  // Throw ArgumentOutOfRangeError naming "storageType" for a value outside StorageType.
  static std::unique_ptr<IStorage> CreateStorage(StorageType storageType);
  static std::unique_ptr<IStorageFactory> CreateStorageFactory(StorageType storageType);
  static std::unique_ptr<IStorage> CreatePrefStorage();
  static std::unique_ptr<IStorage> CreateFileStorage(FolderType folderType);
  static bool AreStorageEqual(const IStorage* a, const IStorage* b) { return a == b; }

  // Moves, as stored, every listed key that the source has and the target lacks (a key listed
  // twice moves once; the target's copy always wins). A failure while moving is reported and
  // ends the migration: keys already moved stay moved, the rest stay in the source. An
  // out-of-range type throws before anything moves. A None target moves and deletes nothing
  // and logs an error.
  static void Migrate(StorageType sourceStorageType, StorageType targetStorageType,
                      std::span<const std::string> files);

  // Forgets the default store (and any override).
  static void ResetForTests();
};

// Migration reports. This layer writes them to the engine log: start and finish as information,
// the failure as an error.
class ZarnStorageAnalytics {
 public:
  static constexpr std::string_view startMigrationEvent = "start_migration";
  static constexpr std::string_view finishMigrationEvent = "finish_migration";
  static constexpr std::string_view migrationException = "migration_exception";
  static constexpr std::string_view migrationSourceParameter = "migration_source";
  static constexpr std::string_view migrationTargetParameter = "migration_target";
  static constexpr std::string_view exceptionParameter = "exception";

  static void ReportStartMigration(std::string_view source, std::string_view target);
  static void ReportMigrationException(std::string_view source, std::string_view target,
                                       std::string_view exception);
  static void ReportFinishMigration(std::string_view source, std::string_view target);
};

}  // namespace Zarn::Storage
