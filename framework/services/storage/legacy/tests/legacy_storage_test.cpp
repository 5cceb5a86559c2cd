/*
 * Checks that the legacy layout and the current one can read each other's record files and dumps,
 * and that the legacy layout's clearing, migration, failure reports and default store behave as
 * agreed. The tests hold one model per record and one file list for each layout, and both layouts
 * start on the same application files folder. Analytics events reach the journal only after
 * Step(), so the tests call it before they look there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/event/delegate.h"
#include "engine/core/scene_object.h"
#include "engine/log/log_capture.h"
#include "framework/services/storage/file_storage.h"
#include "framework/services/storage/legacy/legacy_storage.h"
#include "framework/services/storage/legacy/user_saves.h"
#include "framework/services/storage/legacy/zarn_user_io_helper.h"
#include "framework/services/storage/legacy/zarn_user_model.h"
#include "framework/services/storage/user_files_config.h"
#include "framework/services/storage/zarn_storage.h"
#include "legacy_fixture.h"

namespace Zarn::Users {
namespace {

using testing::CurrentMainModel;
using testing::CurrentProgressModel;
using testing::LegacyMainModel;
using testing::LegacyProgressModel;
using testing::MainData;
using testing::ProgressData;
using CurrentUserFilesConfig = ::Zarn::Storage::UserFiles::UserFilesConfig;
using CurrentType = ::Zarn::Storage::UserModel::ZarnUserModelType;
using Storage::Old::StorageType;

class LegacyStorageTest : public testing::LegacyStorageTest {
 protected:
  // The Cyrillic name and the list make a round trip cover text outside ASCII and arrays, not just
  // plain numbers.
  static MainData SampleMain() { return MainData{true, 7, "Ива", {3, 1, 4}}; }

  // The two layouts listing the same files.
  void ListFiles() {
    // Models exist for two of the four files only. SettingsData and UserInfo are in the lists
    // without one, so a dump also has to cope with files that were not written.
    legacyConfig.SetConfigs({&legacyMain, &legacyProgress});
    // After the full list come the settings, the retained and the reward files. MainData is in
    // none of these three, so both ways of clearing delete it.
    legacyConfig.SetFiles({"MainData", "SettingsData", "ProgressData", "UserInfo"},
                          {"SettingsData"}, {"UserInfo"}, {"ProgressData"});
    currentConfig.SetConfigs({&currentMain, &currentProgress});
    currentConfig.SetAllFiles({{"MainData", CurrentType::Default},
                               {"SettingsData", CurrentType::Settings},
                               {"ProgressData", CurrentType::Reward},
                               {"UserInfo", CurrentType::Retained}});
  }

  CurrentMainModel currentMain;
  CurrentProgressModel currentProgress;
  LegacyMainModel legacyMain;
  LegacyProgressModel legacyProgress;
  UserSaves::UserFilesConfig legacyConfig;
  CurrentUserFilesConfig currentConfig;
};

TEST_F(LegacyStorageTest, EachLayoutReadsTheRecordFilesTheOtherWrites) {
  EXPECT_EQ(legacyMain.fileName(), "MainData");
  // First direction: the current layout writes and the legacy one reads.
  currentMain.userData() = SampleMain();
  currentMain.Save();
  legacyMain.Load();
  EXPECT_EQ(legacyMain.data(), SampleMain());

  // The other direction, with the second record type.
  legacyProgress.data().completed = 12;
  legacyProgress.Save();
  currentProgress.Load();
  EXPECT_EQ(currentProgress.userData().completed, 12);
  // Compares the raw stored text, which shows that both layouts look at the same file.
  EXPECT_EQ(::Zarn::Storage::ZarnStorage::defaultStorage().Read("ProgressData"),
            Storage::Old::ZarnStorage::defaultStorage().Read("ProgressData"))
      << "both default stores are the application files folder";
}

TEST_F(LegacyStorageTest, EachLayoutRestoresTheDumpsTheOtherMakes) {
  ListFiles();
  legacyMain.data() = SampleMain();
  legacyMain.Save();
  legacyProgress.data().completed = 5;
  legacyProgress.Save();
  // Equality holds only if encryption has no random part: the same text and key must give the same
  // result.
  EXPECT_EQ(legacyConfig.GetDataAsEncryptedJson(), currentConfig.GetDataAsEncryptedJson())
      << "the same files give the same dump";
  const std::string legacyDump = legacyConfig.GetDataAsEncryptedJson();

  // Restored on another device by the current layout.
  legacyMain.Reset();
  legacyProgress.Reset();
  // Both models were reset, which deleted their files, so the values checked below can come only
  // from the dump. It was made under kDeviceId, so the restore has to encrypt each entry again for
  // ffff0000.
  UseDevice("ffff0000");
  currentConfig.SetDataByEncryptedJson(legacyDump);
  currentConfig.LoadFiles();
  EXPECT_EQ(currentMain.userData(), SampleMain());
  EXPECT_EQ(currentProgress.userData().completed, 5);

  // And back: the current layout's dump restored by the legacy one on a third device.
  const std::string currentDump = currentConfig.GetDataAsEncryptedJson();
  // Only MainData is deleted. ProgressData stays on disk, encrypted for the second device, so the
  // restore must overwrite it before the third device can load it.
  Storage::Old::ZarnStorage::defaultStorage().Delete("MainData");
  UseDevice("0a0b0c0d");
  legacyConfig.SetDataByEncryptedJson(currentDump);
  legacyConfig.LoadFiles();
  EXPECT_EQ(legacyMain.data(), SampleMain());
  EXPECT_EQ(legacyProgress.data().completed, 5);
  const UserSaves::DumpModel dump = UserSaves::DumpModel::FromEncryptedString(currentDump);
  // The lookup gives a null pointer for an unknown key, so the test stops here rather than
  // dereference it below.
  ASSERT_NE(dump["MainData"], nullptr);
  EXPECT_EQ(dump["MainData"]->Decode<MainData>(dump.key), SampleMain());
}

TEST_F(LegacyStorageTest, ClearingKeepsTheListedKindsOfFiles) {
  ListFiles();
  // The content does not matter, because clearing goes by the key alone.
  const auto writeAll = [] {
    for (const char* key : {"MainData", "SettingsData", "ProgressData", "UserInfo"}) {
      Storage::Old::ZarnStorage::defaultStorage().Write(key, "x");
    }
  };
  // Names come back in this fixed order, so the results can be compared as whole lists.
  const auto present = [] {
    std::vector<std::string> names;
    for (const char* key : {"MainData", "SettingsData", "ProgressData", "UserInfo"}) {
      if (Storage::Old::ZarnStorage::defaultStorage().Exists(key)) names.emplace_back(key);
    }
    return names;
  };
  writeAll();
  // Settings, rewards and retained files are kept, so only MainData goes.
  legacyConfig.LeaveRewards();
  EXPECT_EQ(present(), (std::vector<std::string>{"SettingsData", "ProgressData", "UserInfo"}));
  // Writes the files again, so the second clearing starts from a full set too.
  writeAll();
  legacyConfig.ClearProgress();
  EXPECT_EQ(present(), (std::vector<std::string>{"SettingsData", "UserInfo"}));
}

TEST_F(LegacyStorageTest, AMigrationReportsItsStartAndFinishToAnalytics) {
  ListFiles();
  // A store made here sees the same preferences as the one Migrate makes for itself, so it can be
  // used to check the result.
  auto prefs = Storage::Old::ZarnStorage::CreateStorage(StorageType::EnginePlayerPrefs);
  prefs->Write("MainData", "one");
  prefs->Write("ProgressData", "two");
  // Four files are listed but the source holds two, so just those two move.
  legacyConfig.Migrate(StorageType::EnginePlayerPrefs, StorageType::AndroidFiles);
  Step();  // events are delivered on the next frame
  EXPECT_EQ(
      *journal,
      (std::vector<std::string>{
          "start_migration{migration_source=EnginePlayerPrefs,migration_target=AndroidFiles}",
          "finish_migration{migration_source=EnginePlayerPrefs,migration_target=AndroidFiles}"}));
  auto files = Storage::Old::ZarnStorage::CreateStorage(StorageType::AndroidFiles);
  EXPECT_EQ(files->Read("ProgressData"), "two");
  EXPECT_FALSE(prefs->Exists("MainData"));

  // The first run emptied the source of listed files. The second finds nothing to move and returns
  // before the start event.
  journal->clear();
  legacyConfig.Migrate(StorageType::EnginePlayerPrefs,
                       StorageType::AndroidFiles);  // nothing left to move
  Step();
  EXPECT_TRUE(journal->empty());
}

TEST_F(LegacyStorageTest, AMigrationIntoAStoreThatKeepsNothingMovesAndDeletesNothing) {
  ListFiles();
  auto files = Storage::Old::ZarnStorage::CreateStorage(StorageType::AndroidFiles);
  auto prefs = Storage::Old::ZarnStorage::CreateStorage(StorageType::EnginePlayerPrefs);
  // Each source gets a file of its own, so both would have something to lose.
  files->Write("MainData", "main");
  prefs->Write("ProgressData", "progress");
  engine::LogCapture log;
  // The controller's target is None until the scene sets one.
  auto& controller =
      engine::SceneObject::Create("migration").AddComponent<UserFilesMigrationController>();
  controller.Setup(&legacyConfig, {StorageType::AndroidFiles, StorageType::EnginePlayerPrefs},
                   StorageType::None);
  // Each source is refused separately, which gives the two errors checked below. The refusal comes
  // before the start event, so the journal stays empty.
  controller.Migrate();
  // Lets an event that was sent by mistake arrive before the journal is checked.
  Step();
  EXPECT_EQ(files->Read("MainData"), "main");
  EXPECT_EQ(prefs->Read("ProgressData"), "progress");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "from AndroidFiles to None"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "from EnginePlayerPrefs to None"));
  EXPECT_TRUE(journal->empty()) << ::testing::PrintToString(*journal);
}

TEST_F(LegacyStorageTest, AFailedMoveReportsTheFailureAndEndsTheMigration) {
  auto prefs = Storage::Old::ZarnStorage::CreateStorage(StorageType::EnginePlayerPrefs);
  // A name that fits the folder, but whose temporary file beside it would not: its write fails.
  const std::string failing(250, 'M');
  // The name uses 250 of the usual 255 bytes, which leaves 5 for a temporary suffix. The
  // preferences store accepts the long key, so the failure arises only when the target writes.
  prefs->Write(failing, "one");
  // The failing key comes first, so ProgressData shows whether the loop stops at a failure.
  const std::vector<std::string> keys{failing, "ProgressData"};
  prefs->Write("ProgressData", "two");
  Storage::Old::ZarnStorage::Migrate(StorageType::EnginePlayerPrefs, StorageType::AndroidFiles,
                                     keys);
  Step();
  // One start and one exception, with no finish event. The check must end the test on a mismatch,
  // as both entries are indexed next.
  ASSERT_EQ(journal->size(), 2u) << ::testing::PrintToString(*journal);
  EXPECT_EQ((*journal)[0],
            "start_migration{migration_source=EnginePlayerPrefs,migration_target=AndroidFiles}");
  // rfind with position 0 tests for a prefix. The text after "exception=" is the error's own
  // message, which is left out of the comparison.
  EXPECT_EQ((*journal)[1].rfind("migration_exception{migration_source=EnginePlayerPrefs,migration_"
                                "target=AndroidFiles,exception=",
                                0),
            0u)
      << (*journal)[1];
  EXPECT_TRUE(prefs->Exists(failing)) << "the failed key stays in the source";
  EXPECT_TRUE(prefs->Exists("ProgressData")) << "and so do the keys after it";
}

TEST_F(LegacyStorageTest, ResetRestoresTheTypeDefaultsAndFailuresGoToThisLayoutsEvent) {
  // The model is built with sample values, so the test can tell a reset to the type's defaults
  // from a return to the constructor's values.
  LegacyMainModel authored(SampleMain());
  authored.Save();
  authored.Reset();
  EXPECT_EQ(authored.data(), MainData{});
  EXPECT_FALSE(Storage::Old::ZarnStorage::defaultStorage().Exists("MainData"));

  std::vector<std::string> legacyFailures;
  int currentFailures = 0;
  // Both layouts have an event of this kind. Subscribing to each shows that a legacy failure
  // reaches only the legacy one.
  ZarnUserModelExceptionsHandler::exception() +=
      engine::Lambda([&legacyFailures](const ZarnUserModelExceptionArgs& args) {
        legacyFailures.push_back(args.methodName + " " + args.fileName);
      });
  ::Zarn::Storage::UserModel::ZarnUserModelExceptionsHandler::exception() +=
      engine::Lambda([&currentFailures](const ZarnUserModelExceptionArgs&) { ++currentFailures; });
  // The text is encrypted properly, so deciphering works and the load fails only when the result
  // is parsed as JSON.
  Storage::Old::ZarnStorage::defaultStorage().Write("MainData", CryptHelper::Encrypt("not json"));
  authored.Load();
  EXPECT_EQ(legacyFailures, (std::vector<std::string>{"Load MainData"}));
  EXPECT_EQ(currentFailures, 0);
  EXPECT_EQ(authored.data(), MainData{});
}

TEST_F(LegacyStorageTest, TheLegacyUserInfoSavesWhenAskedForTheAnalyticsIdentifier) {
  UserSaves::UserInfoConfig info;
  EXPECT_EQ(info.fileName(), "UserInfo");
  info.CreateUserId();
  // Encrypting the same identifier again must give the stored text, so no random part may enter
  // the cipher.
  EXPECT_EQ(info.data().userId, CryptHelper::Encrypt(std::string(kDeviceId)));
  ::Zarn::Storage::UserModel::UserInfo::UserInfoConfig current;
  // The current layout's own record type reads the file that the legacy one has just saved.
  current.Load();
  EXPECT_EQ(current.userData().userId, info.data().userId);

  // With the file gone, only the call below can bring it back.
  Storage::Old::ZarnStorage::defaultStorage().Delete("UserInfo");
  info.LoadAppMetricaId();
  EXPECT_TRUE(Storage::Old::ZarnStorage::defaultStorage().Exists("UserInfo"));
}

TEST_F(LegacyStorageTest, TheMigrationControllerMakesTheTargetThisLayoutsDefaultStore) {
  ListFiles();
  Storage::Old::ZarnStorage::CreateStorage(StorageType::AndroidFiles)->Write("MainData", "moved");
  auto& controller =
      engine::SceneObject::Create("migration").AddComponent<UserFilesMigrationController>();
  // The None entry checks that such a source is passed over and the next one is still migrated.
  controller.Setup(&legacyConfig, {StorageType::None, StorageType::AndroidFiles},
                   StorageType::EnginePlayerPrefs);
  controller.Migrate();
  // Reads through the default store, so this passes only if the file moved and the default was
  // switched to the preferences.
  EXPECT_EQ(Storage::Old::ZarnStorage::defaultStorage().Read("MainData"), "moved");
  // The current layout still looks in the files folder, from which the migration deleted MainData.
  EXPECT_FALSE(::Zarn::Storage::ZarnStorage::defaultStorage().Exists("MainData"))
      << "the current layout keeps its own default store";
}

}  // namespace
}  // namespace Zarn::Users
