/*
 * Creates stores by kind, holds the default store and moves files between two stores. The default
 * store is built on first use from the Android files folder, unless OverrideStorage has already
 * put another in its slot; the slot and the default factory both live in the state that
 * detail::StorageStateOf returns. Migrate works on two stores of its own, not on the default one,
 * and reports its start, failure and end as log lines through ZarnStorageAnalytics.
 */
#include "framework/services/storage/zarn_storage.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/log/log.h"
#include "framework/services/storage/file_storage.h"
#include "framework/services/storage/prefs_storage.h"
#include "storage_state.h"

namespace Zarn::Storage {

namespace {

// Made on first use; asks nothing of the platform until a store operation needs the folder.
IStorageFactory& DefaultStorageFactory() {
  // Bound by reference, so the factory made below stays in the shared state for later calls.
  std::unique_ptr<IStorageFactory>& factory = detail::StorageStateOf().defaultFactory;
  if (!factory) {
    factory = std::make_unique<FileStorageFactory>(
        FolderSourceFactoryChooser::CreateFactory(FolderType::AndroidFiles)->Create());
  }
  return *factory;
}

// Returns the slot itself, not the store, so that callers can fill, replace or empty it.
std::unique_ptr<IStorage>& DefaultStorageSlot() { return detail::StorageStateOf().defaultStorage; }

}  // namespace

IStorage& ZarnStorage::defaultStorage() {
  std::unique_ptr<IStorage>& storage = DefaultStorageSlot();
  // Only an empty slot is filled: after OverrideStorage this returns the override, and after a
  // reset the next call builds a new store.
  if (!storage) storage = DefaultStorageFactory().Create();
  return *storage;
}

void ZarnStorage::OverrideStorage(IStorageFactory& storageFactory) {
  // The assignment destroys the store held before, so a reference taken earlier from
  // defaultStorage() must not be used after this call.
  DefaultStorageSlot() = storageFactory.Create();
}

std::unique_ptr<IStorage> ZarnStorage::CreateStorage(StorageType storageType) {
  switch (storageType) {
    case StorageType::None:
      return std::make_unique<DummyStorage>();
    case StorageType::EnginePlayerPrefs:
      return CreatePrefStorage();
    case StorageType::EnginePersistentDataPath:
      return CreateFileStorage(FolderType::EnginePersistentDataPath);
    case StorageType::AndroidFiles:
      return CreateFileStorage(FolderType::AndroidFiles);
    case StorageType::AndroidAppDataFolder:
      return CreateFileStorage(FolderType::AndroidAppDataFolder);
  }
  // Reached only by a value outside the enum, such as one cast from an integer: 9 matches no case
  // and throws with 9 as the reported value.
  throw ArgumentOutOfRangeError("storageType", static_cast<std::int32_t>(storageType));
}

std::unique_ptr<IStorageFactory> ZarnStorage::CreateStorageFactory(StorageType storageType) {
  const auto fileFactory = [](FolderType folder) {
    return std::make_unique<FileStorageFactory>(
        FolderSourceFactoryChooser::CreateFactory(folder)->Create());
  };
  switch (storageType) {
    case StorageType::None:
      return std::make_unique<DummyStorageFactory>();
    case StorageType::EnginePlayerPrefs:
      return std::make_unique<StorageFactory<PrefsStorage>>();
    case StorageType::EnginePersistentDataPath:
      return fileFactory(FolderType::EnginePersistentDataPath);
    case StorageType::AndroidFiles:
      return fileFactory(FolderType::AndroidFiles);
    case StorageType::AndroidAppDataFolder:
      return fileFactory(FolderType::AndroidAppDataFolder);
  }
  throw ArgumentOutOfRangeError("storageType", static_cast<std::int32_t>(storageType));
}

std::unique_ptr<IStorage> ZarnStorage::CreatePrefStorage() {
  return StorageFactory<PrefsStorage>().Create();
}

std::unique_ptr<IStorage> ZarnStorage::CreateFileStorage(FolderType folderType) {
  return FileStorageFactory(FolderSourceFactoryChooser::CreateFactory(folderType)->Create())
      .Create();
}

void ZarnStorage::Migrate(StorageType sourceStorageType, StorageType targetStorageType,
                          std::span<const std::string> files) {
  // Both stores are made before anything else, so a kind outside the enum throws here, while every
  // file is still in place.
  const std::unique_ptr<IStorage> source = CreateStorage(sourceStorageType);
  const std::unique_ptr<IStorage> target = CreateStorage(targetStorageType);
  const std::string sourceName = ToString(sourceStorageType);
  const std::string targetName = ToString(targetStorageType);
  if (targetStorageType == StorageType::None) {
    // A store that keeps nothing would take every file and the source would then delete it.
    engine::Log::Error("Refused to migrate the user files from " + sourceName + " to " +
                       targetName + ": that store keeps nothing; every file stays where it is");
    return;
  }

  std::vector<std::string> moving;
  for (const std::string& file : files) {
    // A name listed twice is taken once; by its second turn the first would already have deleted
    // it from the source.
    if (std::find(moving.begin(), moving.end(), file) != moving.end()) continue;
    // The target's own copy wins, and the source's then stays too. For the list A, B, A, C with A
    // and B in the source, B also in the target and C in neither, only A moves.
    if (!target->Exists(file) && source->Exists(file)) moving.push_back(file);
  }
  // With nothing to move no event is reported, so a repeated run over files that have already
  // moved stays silent.
  if (moving.empty()) return;

  ZarnStorageAnalytics::ReportStartMigration(sourceName, targetName);
  try {
    for (const std::string& file : moving) {
      // The target holds the whole text (atomic write) before the source lets it go.
      target->Write(file, source->Read(file));
      source->Delete(file);
    }
  } catch (const std::exception& failure) {
    // The first failure ends the run and is logged instead of thrown. Files moved before it stay
    // in the target, and those not yet reached stay in the source, where a later run can pick them
    // up.
    ZarnStorageAnalytics::ReportMigrationException(sourceName, targetName, failure.what());
    return;
  } catch (...) {
    // Catches what does not derive from std::exception and so has no what() text to report.
    ZarnStorageAnalytics::ReportMigrationException(sourceName, targetName, "Unknown exception");
    return;
  }
  ZarnStorageAnalytics::ReportFinishMigration(sourceName, targetName);
}

// Empties only the store slot; the default factory stays, and the next defaultStorage() call
// creates its store from it.
void ZarnStorage::ResetForTests() { DefaultStorageSlot().reset(); }

void ZarnStorageAnalytics::ReportStartMigration(std::string_view source, std::string_view target) {
  // The event name comes first and the fields follow as name=value, for example "start_migration
  // migration_source=AndroidFiles migration_target=EnginePlayerPrefs".
  engine::Log::Info(std::string(startMigrationEvent) + " " + std::string(migrationSourceParameter) +
                    "=" + std::string(source) + " " + std::string(migrationTargetParameter) + "=" +
                    std::string(target));
}

void ZarnStorageAnalytics::ReportMigrationException(std::string_view source,
                                                    std::string_view target,
                                                    std::string_view exception) {
  // The failure text goes last because it may contain spaces, which would otherwise blur where the
  // next field starts.
  engine::Log::Error(std::string(migrationException) + " " + std::string(migrationSourceParameter) +
                     "=" + std::string(source) + " " + std::string(migrationTargetParameter) + "=" +
                     std::string(target) + " " + std::string(exceptionParameter) + "=" +
                     std::string(exception));
}

void ZarnStorageAnalytics::ReportFinishMigration(std::string_view source, std::string_view target) {
  engine::Log::Info(std::string(finishMigrationEvent) + " " +
                    std::string(migrationSourceParameter) + "=" + std::string(source) + " " +
                    std::string(migrationTargetParameter) + "=" + std::string(target));
}

}  // namespace Zarn::Storage
