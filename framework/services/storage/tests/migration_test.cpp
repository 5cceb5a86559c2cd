/*
 * Checks which files ZarnStorage::Migrate moves, which it leaves alone and what it logs. Each test
 * fills the stores directly, runs the migration and then reads the stores again. The log lines
 * stand in for the analytics events, so a test can also show that a migration never started or
 * never finished.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/services/storage/zarn_storage.h"
#include "storage_fixture.h"

namespace Zarn::Storage {
namespace {

class MigrationTest : public testing::StorageTest {
 protected:
  // Migrate makes its own store objects; these see its work because stores of one kind share the
  // same data underneath.
  std::unique_ptr<IStorage> files = ZarnStorage::CreateStorage(StorageType::AndroidFiles);
  std::unique_ptr<IStorage> prefs = ZarnStorage::CreateStorage(StorageType::EnginePlayerPrefs);
  const std::vector<std::string> keys{"MainData", "SettingsData", "ProgressData"};

  // Counts the messages that begin with `event`. The text may run on into the fields to pin one
  // source and target, or be the bare event name to rule the event out for every pair.
  std::size_t Reports(std::string_view event) const {
    std::size_t count = 0;
    for (const engine::LogRecord& record : log.Records()) {
      if (record.message.starts_with(event)) ++count;
    }
    return count;
  }
};

TEST_F(MigrationTest, MovesTheFilesTheTargetLacksAsStored) {
  files->Write("MainData", "main-stored");
  files->Write("SettingsData", "settings-stored");
  prefs->Write("SettingsData", "settings-in-target");

  // MainData is listed twice, SettingsData is already in the target and ProgressData is in neither
  // store, so one file moves.
  const std::vector<std::string> listed{"MainData", "SettingsData", "MainData", "ProgressData"};
  ZarnStorage::Migrate(StorageType::AndroidFiles, StorageType::EnginePlayerPrefs, listed);

  EXPECT_EQ(prefs->Read("MainData"), "main-stored") << "moved unchanged";
  EXPECT_FALSE(files->Exists("MainData"));
  EXPECT_EQ(prefs->Read("SettingsData"), "settings-in-target") << "the target's copy wins";
  EXPECT_EQ(files->Read("SettingsData"), "settings-stored") << "and the source's stays";
  EXPECT_FALSE(prefs->Exists("ProgressData"));
  EXPECT_EQ(
      Reports("start_migration migration_source=AndroidFiles migration_target=EnginePlayerPrefs"),
      1u);
  EXPECT_EQ(
      Reports("finish_migration migration_source=AndroidFiles migration_target=EnginePlayerPrefs"),
      1u);
}

TEST_F(MigrationTest, NothingToMoveReportsNothing) {
  prefs->Write("MainData", "already there");
  files->Write("MainData", "older");
  ZarnStorage::Migrate(StorageType::AndroidFiles, StorageType::EnginePlayerPrefs, keys);
  // The source holds none of the keys here, so this call has nothing to move either.
  ZarnStorage::Migrate(StorageType::AndroidAppDataFolder, StorageType::AndroidFiles, keys);
  EXPECT_EQ(files->Read("MainData"), "older");
  EXPECT_TRUE(log.Records().empty());
}

TEST_F(MigrationTest, AFailedMoveIsReportedAndLeavesTheRestInTheSource) {
  files->Write("MainData", "main");
  files->Write("ProgressData", "progress");
  // Only the target's folder goes. The source stays readable, so the failure comes from the write,
  // before the delete of the same file.
  std::filesystem::remove_all(engine::Paths::persistentData());  // every write to it fails

  EXPECT_NO_THROW(
      ZarnStorage::Migrate(StorageType::AndroidFiles, StorageType::EnginePersistentDataPath, keys));
  // The expected text stops at "exception=", which keeps the system's own wording of the failure
  // out of the check.
  EXPECT_EQ(Reports("migration_exception migration_source=AndroidFiles "
                    "migration_target=EnginePersistentDataPath exception="),
            1u);
  EXPECT_EQ(Reports("finish_migration"), 0u);
  EXPECT_EQ(files->Read("MainData"), "main");
  // MainData fails first and ends the run, so ProgressData is never tried.
  EXPECT_EQ(files->Read("ProgressData"), "progress");
}

TEST_F(MigrationTest, ATargetThatKeepsNothingMovesAndDeletesNothing) {
  files->Write("MainData", "main");
  prefs->Write("ProgressData", "progress");

  EXPECT_NO_THROW(ZarnStorage::Migrate(StorageType::AndroidFiles, StorageType::None, keys));
  // A second source kind shows that the refusal depends on the target alone.
  EXPECT_NO_THROW(ZarnStorage::Migrate(StorageType::EnginePlayerPrefs, StorageType::None, keys));

  EXPECT_EQ(files->Read("MainData"), "main");
  EXPECT_EQ(prefs->Read("ProgressData"), "progress");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "from AndroidFiles to None"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "from EnginePlayerPrefs to None"));
  // The refusal comes before the start report, so neither event may appear.
  EXPECT_EQ(Reports("start_migration"), 0u);
  EXPECT_EQ(Reports("finish_migration"), 0u);
}

TEST_F(MigrationTest, OutOfRangeKindsFailBeforeAnythingMoves) {
  files->Write("MainData", "main");
  // The value 9 lies outside the enum. Creating the target store throws before Migrate enters its
  // try block, so the error reaches the caller instead of being logged as a failed migration.
  EXPECT_THROW(ZarnStorage::Migrate(StorageType::AndroidFiles, static_cast<StorageType>(9), keys),
               ArgumentOutOfRangeError);
  EXPECT_EQ(files->Read("MainData"), "main");
}

}  // namespace
}  // namespace Zarn::Storage
