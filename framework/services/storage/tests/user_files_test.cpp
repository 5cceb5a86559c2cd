/*
 * Takes a UserFilesConfig with two record models and four listed files through clearing, dumping,
 * restoring and migrating. A dump has two cipher layers: each file's text is enciphered with the
 * key the dump carries, and the JSON around them with the standard key. A restore opens both, then
 * enciphers each value again with the local device's key and writes it to the default store;
 * records in memory change only when they are loaded afterwards. Migration moves the stored texts
 * between stores, and the controller also makes its target the new default.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/system_clock.h"
#include "engine/reflect/type_registry.h"
#include "engine/runtime/date_time.h"
#include "framework/services/core/des_cbc_cipher.h"
#include "framework/services/storage/crypt_helper.h"
#include "framework/services/storage/migration_storage_file_comparer.h"
#include "framework/services/storage/storage_types.h"
#include "framework/services/storage/user_files_config.h"
#include "framework/services/storage/user_files_migration_controller.h"
#include "framework/services/storage/user_info.h"
#include "storage_fixture.h"
#include "test_records.h"

namespace Zarn::Storage::UserFiles {
namespace {

using UserModel::ZarnUserModelType;
using UserModel::testing::MainData;
using UserModel::testing::MainDataModel;
using UserModel::testing::ProgressData;
using UserModel::testing::ProgressDataModel;

class UserFilesTest : public Zarn::Storage::testing::StorageTest {
 protected:
  UserFilesTest() {
    // The configuration gets pointers to the two members, so they have to stay alive as long as it
    // is used. SettingsData and UserInfo are listed below without a model, which shows that
    // clearing and dumping work from the list of names alone.
    config.SetConfigs({&main, &progress});
    config.SetAllFiles({{"MainData", ZarnUserModelType::Default},
                        {"SettingsData", ZarnUserModelType::Settings},
                        {"ProgressData", ZarnUserModelType::Reward},
                        {"UserInfo", ZarnUserModelType::Retained}});
  }

  // Looks the default store up on each call, so a test that switches stores sees the new one at
  // once.
  IStorage& store() { return ZarnStorage::defaultStorage(); }
  // Opens the outer layer only; the file values inside stay enciphered with the key named in the
  // dump.
  static std::string DumpJson(std::string_view encrypted) {
    const auto standard = CryptHelper::KeyBytes(CryptHelper::stdKey());
    return CryptHelper::Decrypt(encrypted, standard);
  }
  static std::string EncryptDump(std::string_view json) {
    return CryptHelper::Encrypt(json, CryptHelper::KeyBytes(CryptHelper::stdKey()));
  }

  MainDataModel main;
  ProgressDataModel progress;
  UserFilesConfig config;
};

// ClearProgress() deletes the Default and Reward files, while LeaveRewards() deletes just the
// Default one. Settings and Retained files survive both.
TEST_F(UserFilesTest, ClearingDeletesOnlyTheFilesOfItsKinds) {
  const auto writeAll = [this] {
    for (const UserModelFile& file : config.allFiles()) store().Write(file.Name(), "x");
  };
  const auto present = [this] {
    std::vector<std::string> names;
    for (const UserModelFile& file : config.allFiles()) {
      if (store().Exists(file.Name())) names.push_back(file.Name());
    }
    return names;
  };
  writeAll();
  main.userData().level = 4;
  config.ClearProgress();
  EXPECT_EQ(present(), (std::vector<std::string>{"SettingsData", "UserInfo"}));
  EXPECT_EQ(main.userData().level, 4) << "the records in memory are not touched";

  // Restores the deleted files first, or the second result would still show what ClearProgress()
  // removed.
  writeAll();
  config.LeaveRewards();
  EXPECT_EQ(present(), (std::vector<std::string>{"SettingsData", "ProgressData", "UserInfo"}));
}

// The text is compared as a whole because the order of its keys is part of the format. The dump's
// key ends in a1b2, the first four characters of the fixture's device identifier, and files that
// do not exist are listed with an empty value.
TEST_F(UserFilesTest, DumpListsEveryFileAsStoredInTheFixedKeyOrder) {
  EXPECT_EQ(DumpJson(config.GetDataAsEncryptedJson()),
            R"({"key":"Zrn1a1b2","files":[{"key":"MainData","value":""},)"
            R"({"key":"SettingsData","value":""},{"key":"ProgressData","value":""},)"
            R"({"key":"UserInfo","value":""}],"prefs":[],"binaryFiles":[]})");

  main.userData().level = 2;
  main.Save();
  const DumpModel dump = config.CreateDump();
  ASSERT_NE(dump["MainData"], nullptr);
  EXPECT_EQ(dump["MainData"]->value, store().Read("MainData")) << "still enciphered, as stored";
}

TEST_F(UserFilesTest, AttachmentIsNamedAfterTheLocalTime) {
  struct Case {
    engine::DateTime now;
    std::string name;
  };
  // The year is written without padding, so 987 stays three digits, while month, day, hour, minute
  // and second always take two: the fifth of March becomes 03.05.
  const Case cases[] = {{engine::DateTime(2024, 3, 5, 14, 7, 9), "2024.03.05.14-07-09.dump"},
                        {engine::DateTime(987, 12, 31, 0, 0, 0), "987.12.31.00-00-00.dump"}};
  for (const Case& c : cases) {
    engine::SystemClock::SetForTests([&c] { return c.now; });
    const DumpFileAttachment attachment = config.CreateDumpAttachment();
    EXPECT_EQ(attachment.dumpName, c.name);
    const std::string content(attachment.dumpFile.begin(), attachment.dumpFile.end());
    // Two separate calls can be compared because enciphering the same data with the same key gives
    // the same text.
    EXPECT_EQ(content, config.GetDataAsEncryptedJson());
  }
}

// Follows a record from one device to another. The dump carries its own key, so the second device
// can open values enciphered on the first.
TEST_F(UserFilesTest, DumpFromOneDeviceRestoresOnAnother) {
  main.userData() = MainData{true, 9, "Маша", {1, 2}, UserModel::testing::Stage::Forest};
  main.Save();
  progress.userData().completed = 14;
  progress.Save();
  // Both texts must be fetched before the data root changes below, since the store looks into the
  // current folder on each call.
  const std::string dump = config.GetDataAsEncryptedJson();
  const std::string storedOnFirst = store().Read("MainData");

  // A new device: a fresh data folder and another identifier.
  engine::Paths::SetDataRoot(root() / "second-device");
  // Changes the key bytes, so the dump's values cannot be read here with the local key and have to
  // go through the key in the dump.
  UseDevice("ffee0000");
  ZarnStorage::ResetForTests();
  MainDataModel secondMain;
  ProgressDataModel secondProgress;
  UserFilesConfig second;
  second.SetConfigs({&secondMain, &secondProgress});
  second.SetAllFiles(config.allFiles());

  second.SetDataByEncryptedJson(dump);
  EXPECT_EQ(secondMain.userData(), MainData{}) << "nothing is reloaded by the restore";
  // Loading is a separate step after the restore; until then the models keep what they had.
  second.LoadFiles();
  EXPECT_EQ(secondMain.userData(), main.userData());
  EXPECT_EQ(secondProgress.userData().completed, 14);
  EXPECT_NE(store().Read("MainData"), storedOnFirst) << "re-enciphered with this device's key";
  EXPECT_EQ(store().Read("SettingsData"), "") << "a file missing on the first device is empty";
  EXPECT_EQ(log.Count(engine::LogLevel::Exception), 0u);
}

// File keys in a dump become file names, so only plain names may be written. An entry that is
// refused is skipped with a warning and the rest continue.
TEST_F(UserFilesTest, RestoreWritesOnlyPlainFileKeysAndOnlyWhatDeciphers) {
  store().Write("MainData", "good local file");
  // Enciphered with the fixture's device key, which is also the key this dump names, so these
  // values do decipher. Entries holding it can fail only because of their file key.
  const std::string own = CryptHelper::Encrypt(R"({"level":1})");
  const std::string foreign =
      CryptHelper::Encrypt(R"({"level":2})", CryptHelper::KeyBytes("Zrn1zzzz"));
  const std::string json =
      std::string(R"({"key":"Zrn1a1b2","files":[)") + R"({"key":"","value":")" + own + R"("},)" +
      R"({"key":".","value":")" + own + R"("},)" + R"({"key":"..","value":")" + own + R"("},)" +
      R"({"key":"../escaped","value":")" + own + R"("},)" +
      R"({"key":"sub\\ProgressData","value":")" + own + R"("},)" +
      R"({"key":"/tmp/absolute","value":")" + own + R"("},)" +
      R"({"key":"nul\u0000name","value":")" + own + R"("},)" + R"({"key":"MainData","value":")" +
      foreign + R"("},)" + R"({"key":"ProgressData","value":")" + own + R"("},)" +
      R"({"key":"SettingsData","value":""}]})";
  config.SetDataByEncryptedJson(EncryptDump(json));

  EXPECT_EQ(store().Read("MainData"), "good local file")
      << "a value that does not decipher is skipped";
  EXPECT_EQ(CryptHelper::Decrypt(store().Read("ProgressData")), R"({"level":1})");
  EXPECT_TRUE(store().Exists("SettingsData"));
  EXPECT_EQ(store().Read("SettingsData"), "");
  EXPECT_FALSE(std::filesystem::exists(engine::Paths::dataRoot() / "escaped"));
  EXPECT_FALSE(std::filesystem::exists("/tmp/absolute"));
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(filesFolder()))
    ++files;
  EXPECT_EQ(files, 3u) << "MainData, ProgressData, SettingsData and nothing else";
  // Seven entries have a key that is no plain name and one has a value made with another key: 7 +
  // 1 = 8 warnings. The two written entries add none.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 8u);
}

// Getting through the cipher is not enough: a value must also be valid UTF-8 and complete JSON
// before it may replace a local file.
TEST_F(UserFilesTest, RestoreSkipsEntriesThatDoNotDecipherToJsonText) {
  const std::vector<std::uint8_t> dumpKey = CryptHelper::KeyBytes("Zrn1zzzz");
  // Enciphers raw bytes directly, so that invalid UTF-8 can be put into a value. The key serves as
  // the initialization vector too, as the reader expects.
  const auto enciphered = [&dumpKey](std::string_view bytes) {
    const std::vector<std::uint8_t> plain(bytes.begin(), bytes.end());
    return Zarn::Core::Security::Base64::Encode(
        Zarn::Core::Security::DesCbc::Encrypt(plain, dumpKey, dumpKey));
  };
  // Enciphered with yet another key, yet its padding reads as valid under the dump's key.
  std::string passesPadding;
  const std::vector<std::uint8_t> otherKey = CryptHelper::KeyBytes("Zrn1yyyy");
  // Deciphering with the wrong key gives garbage whose end only now and then looks like valid
  // padding. The loop tries up to 5000 texts and keeps the first that passes; with fixed keys and
  // a plain counter it finds the same one in each run.
  for (int i = 0; passesPadding.empty() && i < 5000; ++i) {
    const std::string value =
        CryptHelper::Encrypt(R"({"level":)" + std::to_string(i) + "}", otherKey);
    try {
      (void)CryptHelper::DecryptChecked(value, dumpKey);
      passesPadding = value;
    } catch (const Zarn::Core::Security::CipherDataError&) {
    }
  }
  // Without such a value the first case below would be empty and test something else.
  ASSERT_FALSE(passesPadding.empty());

  struct Case {
    std::string name;
    std::string value;
  };
  const Case cases[] = {
      {"garbage that passes the padding", passesPadding},   {"only padding", enciphered("")},
      {"not UTF-8", enciphered("{\"name\":\"\xFF\xFE\"}")}, {"not JSON", enciphered("level=1")},
      {"JSON cut short", enciphered(R"({"level":1)")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A warning from the previous case would otherwise satisfy the check for this one.
    log.Clear();
    store().Write("MainData", "good local file");
    // The bad entry comes first, so restoring ProgressData shows that the loop went on after
    // skipping it.
    config.SetDataByEncryptedJson(EncryptDump(
        R"({"key":"Zrn1zzzz","files":[{"key":"MainData","value":")" + c.value +
        R"("},{"key":"ProgressData","value":")" + enciphered(R"({"completed":2})") + R"("}]})"));
    EXPECT_EQ(store().Read("MainData"), "good local file");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Skipped the dump entry MainData"));
    EXPECT_EQ(CryptHelper::Decrypt(store().Read("ProgressData")), R"({"completed":2})")
        << "the good entries are still restored";
  }
}

// A restore that writes nothing must not look like a success. The first dump does contain a good
// entry, but under another standard key it cannot be opened and counts as holding no files.
TEST_F(UserFilesTest, ARestoreOfAnEmptyDumpSaysSo) {
  const std::string withFiles = std::string(R"({"key":"Zrn1a1b2","files":[)") +
                                R"({"key":"MainData","value":")" +
                                CryptHelper::Encrypt(R"({"level":1})") + R"("}]})";
  const std::string dumps[] = {
      CryptHelper::Encrypt(withFiles, CryptHelper::KeyBytes("xxxxxxxx")),  // another standard key
      EncryptDump(R"({"key":"Zrn1a1b2","files":[]})"),
      "",
  };
  for (const std::string& dump : dumps) {
    log.Clear();
    config.SetDataByEncryptedJson(dump);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "held no files"));
    // The warning may say that the dump was empty but must not reveal a key: neither the device
    // key's prefix, nor the foreign standard key, nor the real one.
    for (const engine::LogRecord& record : log.Records()) {
      EXPECT_EQ(record.message.find("Zrn1"), std::string::npos) << "no key in the log";
      EXPECT_EQ(record.message.find("xxxxxxxx"), std::string::npos);
      EXPECT_EQ(record.message.find(CryptHelper::stdKey()), std::string::npos);
    }
  }
  EXPECT_FALSE(store().Exists("MainData"));
}

// The target None keeps nothing, so moving files there would destroy them. The controller has to
// refuse with an error and leave the default store as it was, which the reload below depends on.
TEST_F(UserFilesTest, AMigrationControllerWithoutATargetKeepsEveryFile) {
  main.userData().level = 6;
  main.Save();
  UserFilesMigrationController controller;
  controller.Setup(&config, {StorageType::AndroidFiles}, StorageType::None);
  controller.Migrate();

  EXPECT_TRUE(std::filesystem::exists(filesFolder() / "MainData"));
  MainDataModel reloaded;
  reloaded.Load();
  EXPECT_EQ(reloaded.userData().level, 6);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "from AndroidFiles to None"));
}

// Values that merely fail to decipher are skipped, but broken Base64, broken JSON and an unusable
// key are thrown to the caller.
TEST_F(UserFilesTest, RestoreFailuresReachTheCaller) {
  const std::string own = CryptHelper::Encrypt(R"({"level":1})");
  // The good entry stands before the one that is not Base64. A restore is not undone on failure,
  // so the first is on disk when the second throws.
  const std::string brokenEntry = std::string(R"({"key":"Zrn1a1b2","files":[)") +
                                  R"({"key":"MainData","value":")" + own + R"("},)" +
                                  R"({"key":"ProgressData","value":"%%%"}]})";
  EXPECT_THROW(config.SetDataByEncryptedJson(EncryptDump(brokenEntry)),
               Zarn::Core::Security::Base64FormatError);
  EXPECT_EQ(CryptHelper::Decrypt(store().Read("MainData")), R"({"level":1})")
      << "entries before the failure stay written";

  EXPECT_THROW(config.SetDataByEncryptedJson("%%% not a dump"),
               Zarn::Core::Security::Base64FormatError);
  EXPECT_THROW(config.SetDataByEncryptedJson(EncryptDump("not json")), engine::JsonError);
  // Eight bytes of 0x01 are one of the well-known weak DES keys, which the cipher rejects. The
  // error comes before ProgressData is written.
  const std::string weakKey =
      std::string(R"({"key":"\u0001\u0001\u0001\u0001\u0001\u0001\u0001\u0001",)") +
      R"("files":[{"key":"ProgressData","value":")" + own + R"("}]})";
  EXPECT_THROW(config.SetDataByEncryptedJson(EncryptDump(weakKey)),
               Zarn::Core::Security::CipherKeyError);
  EXPECT_FALSE(store().Exists("ProgressData"));

  // A dump enciphered with another standard key reads as an empty dump: nothing is written.
  const std::string otherStandard =
      CryptHelper::Encrypt(brokenEntry, CryptHelper::KeyBytes("xxxxxxxx"));
  // Removes what the interrupted restore wrote, so that the last check can only see a file written
  // by this call.
  store().Delete("MainData");
  EXPECT_NO_THROW(config.SetDataByEncryptedJson(otherStandard));
  EXPECT_FALSE(store().Exists("MainData"));
}

TEST_F(UserFilesTest, DumpEntriesAreFoundByExactKeyAndDecodeWithTheDumpKey) {
  DumpModel dump;
  dump.key = "Zrn1qqqq";
  const auto key = CryptHelper::KeyBytes(dump.key);
  // Two entries share a key and the lookup returns the first, so level 1 is decoded. The
  // comparison is exact, and "maindata" finds nothing.
  dump.files = {{"MainData", CryptHelper::Encrypt(R"({"level":1})", key)},
                {"MainData", CryptHelper::Encrypt(R"({"level":2})", key)}};
  EXPECT_EQ(dump["MainData"], &dump.files[0]);
  EXPECT_EQ(dump["maindata"], nullptr);
  // Uses the dump's key and not the device's. The result is a separate optional value, which is
  // empty for the progress model because the dump has no entry of that name.
  EXPECT_EQ(main.DecodeFromDump(dump)->level, 1);
  EXPECT_FALSE(progress.DecodeFromDump(dump).has_value());
  EXPECT_EQ(main.userData(), MainData{}) << "the record in memory is not touched";

  // A round trip through the enciphered text keeps the order and the duplicate entry, not just one
  // value for each key.
  const DumpModel restored = DumpModel::FromEncryptedString(dump.ToEncryptedString());
  EXPECT_EQ(restored.key, "Zrn1qqqq");
  ASSERT_EQ(restored.files.size(), 2u);
  EXPECT_EQ(restored.files[1].value, dump.files[1].value);
  EXPECT_EQ(DumpModel::FromEncryptedString(EncryptDump(R"({"files":[]})")).key, "")
      << "a dump without the obsolete arrays or a key still reads";
}

// Equal source and target end after the check, because moving a store onto itself could delete the
// files it just wrote.
TEST_F(UserFilesTest, MigrationLogsItsRouteAndMovesTheListedFiles) {
  store().Write("MainData", "stored");
  config.Migrate(StorageType::AndroidFiles, StorageType::AndroidFiles);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Check migration AndroidFiles->AndroidFiles"));
  EXPECT_FALSE(log.Contains(engine::LogLevel::Info, "Prepare migration"));

  // The text "stored" is no cipher text and still arrives unchanged, so a move does not decipher
  // what it carries. The default store is not switched here, which is why store() still looks into
  // the source folder and finds the file gone.
  config.Migrate(StorageType::AndroidFiles, StorageType::EnginePlayerPrefs);
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Info, "Prepare migration AndroidFiles->EnginePlayerPrefs"));
  EXPECT_EQ(engine::PlayerPreferences::Current().GetString("MainData"), "stored");
  EXPECT_FALSE(store().Exists("MainData"));
}

TEST_F(UserFilesTest, MigrationControllerMovesEverySourceThenSwitchesTheDefaultStore) {
  main.userData().level = 6;
  main.Save();  // in the application files folder
  // Places the second file in a different source, so the result depends on both stores being
  // emptied into the target.
  ZarnStorage::CreateStorage(StorageType::AndroidAppDataFolder)->Write("ProgressData", "p");

  UserFilesMigrationController controller;
  // The source None has nothing to move and is passed over without even a logged check.
  controller.Setup(
      &config, {StorageType::None, StorageType::AndroidFiles, StorageType::AndroidAppDataFolder},
      StorageType::EnginePersistentDataPath);
  controller.Migrate();

  EXPECT_TRUE(std::filesystem::exists(engine::Paths::persistentData() / "MainData"));
  EXPECT_TRUE(std::filesystem::exists(engine::Paths::persistentData() / "ProgressData"));
  EXPECT_FALSE(std::filesystem::exists(filesFolder() / "MainData"));
  // Loads without naming a store, so level 6 can be found only if Migrate() made the target the
  // default.
  MainDataModel reloaded;
  reloaded.Load();
  EXPECT_EQ(reloaded.userData().level, 6) << "later loads use the target store";
  EXPECT_FALSE(log.Contains(engine::LogLevel::Info, "Check migration None"));
}

// An empty text loses to a stored one, and two stored texts are deciphered and compared by their
// records. The results fit target.CompareTo(source): for 3 and 4 it gives 4 - 3 = 1, target newer;
// for 3 and 5 it gives 2 and for 3 and 2 it gives -1, both source newer.
TEST_F(UserFilesTest, ComparerOrdersTwoStoredTexts) {
  using Comparer = MigrationStorageFileComparer<ProgressData>;
  const auto stored = [](int completed) {
    return CryptHelper::Encrypt(R"({"completed":)" + std::to_string(completed) + "}");
  };
  struct Case {
    std::string source;
    std::string target;
    MigrationCompareResult result;
  };
  const Case cases[] = {
      {"", "", MigrationCompareResult::NoChanges},
      {"", stored(1), MigrationCompareResult::TargetNewer},
      {stored(1), "", MigrationCompareResult::SourceNewer},
      {stored(3), stored(3), MigrationCompareResult::NoChanges},
      {stored(3), stored(4), MigrationCompareResult::TargetNewer},
      {stored(3), stored(5), MigrationCompareResult::SourceNewer},
      {stored(3), stored(2), MigrationCompareResult::SourceNewer},
  };
  for (const Case& c : cases) EXPECT_EQ(Comparer::Compare(c.source, c.target), c.result);
}

// CreateUserId() fills an empty identifier and saves it, which the second model confirms by
// loading the same text. An identifier already present is left alone, so the user keeps it across
// later calls.
TEST_F(UserFilesTest, UserIdIsTheEncipheredDeviceIdentifierMadeOnce) {
  UserModel::UserInfo::UserInfoConfig info;
  EXPECT_EQ(info.fileName(), "UserInfo");
  info.CreateUserId();
  EXPECT_EQ(CryptHelper::Decrypt(info.userData().userId), kDeviceId);
  UserModel::UserInfo::UserInfoConfig reloaded;
  reloaded.Load();
  EXPECT_EQ(reloaded.userData().userId, info.userData().userId) << "saved";

  info.userData().userId = "kept";
  info.CreateUserId();
  EXPECT_EQ(info.userData().userId, "kept");
}

TEST_F(UserFilesTest, RecordsAreRegisteredUnderTheirFullNames) {
  // A fresh registry, so a name can be found only if the call below registered it. The names use
  // dots where the C++ namespaces have colons.
  engine::TypeRegistry registry;
  RegisterFrameworkServicesStorageTypes(registry);
  for (const char* name :
       {"Zarn.Storage.UserFiles.DumpModel", "Zarn.Storage.UserFiles.DumpFile",
        "Zarn.Storage.UserFiles.UserModelFile", "Zarn.Storage.UserModel.UserInfo.UserInfo"}) {
    EXPECT_NE(registry.Find(name), nullptr) << name;
  }
}

}  // namespace
}  // namespace Zarn::Storage::UserFiles
