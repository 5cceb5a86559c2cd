/*
 * Keeps one default store for the legacy layout, hands the making of other stores to the current
 * layout's ZarnStorage, and moves user files from one store to another. The default factory and
 * store live in the engine's LegacyStorageState, so that state must be installed before a default
 * store is asked for. The getter, the override and the test reset share one slot, so a later
 * getter call sees the change. Migrate makes its own two stores and leaves the default one alone.
 */
#include "framework/services/storage/legacy/legacy_storage.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <vector>

#include "engine/log/log.h"
#include "framework/services/analytics/analytics_event.h"
#include "framework/services/analytics/zarn_analytics.h"
#include "framework/services/storage/zarn_storage.h"
#include "legacy_storage_state.h"

namespace Zarn::Users::Storage::Old {

namespace {

// The factory is made on the first call and kept in the engine state, so a store made again after
// a reset comes from the same factory.
IStorageFactory& DefaultStorageFactory() {
  std::unique_ptr<IStorageFactory>& factory = detail::LegacyStorageStateOf().defaultFactory;
  if (!factory) {
    factory = std::make_unique<FileStorageFactory>(
        FolderSourceFactoryChooser::CreateFactory(FolderType::AndroidFiles)->Create());
  }
  return *factory;
}

// Returns the owning pointer itself, not the store, so callers can fill, replace or clear the
// slot.
std::unique_ptr<IStorage>& DefaultStorageSlot() {
  return detail::LegacyStorageStateOf().defaultStorage;
}

using CurrentStorage = ::Zarn::Storage::ZarnStorage;

}  // namespace

IStorage& ZarnStorage::defaultStorage() {
  std::unique_ptr<IStorage>& storage = DefaultStorageSlot();
  if (!storage) storage = DefaultStorageFactory().Create();
  return *storage;
}

// The assignment destroys the previous store, so a reference taken earlier from defaultStorage()
// must not be used afterwards. The factory is called once and not kept.
void ZarnStorage::OverrideStorage(IStorageFactory& storageFactory) {
  DefaultStorageSlot() = storageFactory.Create();
}

std::unique_ptr<IStorage> ZarnStorage::CreateStorage(StorageType storageType) {
  return CurrentStorage::CreateStorage(storageType);
}

std::unique_ptr<IStorageFactory> ZarnStorage::CreateStorageFactory(StorageType storageType) {
  return CurrentStorage::CreateStorageFactory(storageType);
}

std::unique_ptr<IStorage> ZarnStorage::CreatePrefStorage() {
  return CurrentStorage::CreatePrefStorage();
}

std::unique_ptr<IStorage> ZarnStorage::CreateFileStorage(FolderType folderType) {
  return CurrentStorage::CreateFileStorage(folderType);
}

Analytics::IAnalyticsFacade& ZarnStorage::_analyticsFacade() {
  return Analytics::ZarnAnalytics::facade();
}

// First picks the files to move, then copies and deletes them one by one, reporting the start and
// the outcome to analytics.
void ZarnStorage::Migrate(StorageType sourceStorageType, StorageType targetStorageType,
                          std::span<const std::string> files) {
  const std::unique_ptr<IStorage> source = CreateStorage(sourceStorageType);
  const std::unique_ptr<IStorage> target = CreateStorage(targetStorageType);
  const std::string sourceName = ::Zarn::Storage::ToString(sourceStorageType);
  const std::string targetName = ::Zarn::Storage::ToString(targetStorageType);
  if (targetStorageType == StorageType::None) {
    // A store that keeps nothing would take every file and the source would then delete it.
    engine::Log::Error("Refused to migrate the user files from " + sourceName + " to " +
                       targetName + ": that store keeps nothing; every file stays where it is");
    return;
  }

  std::vector<std::string> moving;
  for (const std::string& file : files) {
    // A key listed twice is taken once: {A, B, A} gives {A, B}. Otherwise the second A would be
    // read after the first pass had deleted it from the source.
    if (std::find(moving.begin(), moving.end(), file) != moving.end()) continue;
    // A file already in the target wins: it is not overwritten, and the source keeps its own copy.
    if (!target->Exists(file) && source->Exists(file)) moving.push_back(file);
  }
  // With nothing to move no event is sent, so repeating a finished migration is silent.
  if (moving.empty()) return;

  // Returns the event so that the failure branch can add its own parameter after the two names.
  const auto report = [&](std::string_view eventName) -> Analytics::IAnalyticsEvent& {
    return _analyticsFacade()
        .Report(eventName)
        ->AddParam(ZarnStorageAnalytics::migrationSourceParameter, sourceName)
        .AddParam(ZarnStorageAnalytics::migrationTargetParameter, targetName);
  };
  report(ZarnStorageAnalytics::startMigrationEvent);
  std::optional<std::string> failure;
  try {
    // The first failure ends the loop. Files moved before it stay in the target, and later ones
    // stay in the source.
    for (const std::string& file : moving) {
      // The target holds the whole text before the source lets it go.
      target->Write(file, source->Read(file));
      source->Delete(file);
    }
  } catch (const std::exception& error) {
    // The text is copied because the exception object does not outlive its handler.
    failure = error.what();
  } catch (...) {
    failure = "Unknown exception";
  }
  if (failure) {
    report(ZarnStorageAnalytics::migrationException)
        .AddParam(ZarnStorageAnalytics::exceptionParameter, *failure);
    return;
  }
  report(ZarnStorageAnalytics::finishMigrationEvent);
}

// Clears only the store; the default factory is kept, so an override is forgotten on the next use.
void ZarnStorage::ResetForTests() { DefaultStorageSlot().reset(); }

}  // namespace Zarn::Users::Storage::Old
