// The saves controller over the record holders of a project context shaped like the game's.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/di/container.h"
#include "engine/di/scopes.h"
#include "framework/services/storage/crypt_helper.h"
#include "framework/services/storage/zarn_storage.h"
#include "shell/records/main_data.h"
#include "shell/records/progress_data.h"
#include "shell/records/settings_data.h"
#include "shell/saves/saves_controller_base.h"
#include "shell/testing/journal_storage.h"
#include "shell/testing/project_content.h"
#include "shell/testing/shell_test_engine.h"

namespace TuffinWickley::Controllers {
namespace {

using Shell::testing::JournalStorage;
using Shell::testing::ProjectContent;
using Zarn::Storage::CryptHelper;
using Zarn::Storage::ZarnStorage;
using Files = std::vector<std::string>;

// The text of a new main data record that nothing has changed. Keys follow the order in
// `MainData::Describe`, so a field added, moved or given another default there has to be changed
// here too.
constexpr const char* kFreshMainData =
    R"({"firstLaunchDate":"","firstLaunchBuild":"","rateUsComplete":false,)"
    R"("rateUsWindowShowings":0,"completedTutorials":[],"lastPlayingDate":"","offerShown":false})";

// Prepares content and storage for a project context. A test first adjusts `project` and stores
// any files, then calls `Start`, because the content is written and the records are loaded inside
// that call.
class SavesControllerTest : public Shell::testing::ShellTestEngine {
 protected:
  // Opens the content and makes the project context, whose start-up loads the records.
  SavesControllerBase& Start() {
    project.WriteTo(content);
    // EXPECT is used because googletest's ASSERT macros return without a value and cannot stand in
    // a function that returns a reference.
    EXPECT_TRUE(content.Open());
    return engine::Injection::ProjectContainer().Resolve<SavesControllerBase>();
  }

  static Zarn::Storage::IStorage& store() { return ZarnStorage::defaultStorage(); }
  // Stores a record enciphered, the form in which the holders expect to find it.
  static void StoreJson(const std::string& file, std::string_view json) {
    store().Write(file, CryptHelper::Encrypt(json));
  }
  // Undoes the cipher so that tests can compare plain JSON.
  static std::string StoredJson(const std::string& file) {
    return CryptHelper::Decrypt(store().Read(file));
  }

  ProjectContent project;
  engine::testing::ContentFolder content;
  // Lives as long as the engine that may use it.
  std::vector<std::string> journal;
  // Built from `journal`, so it must stay declared after it.
  Shell::testing::JournalStorageFactory journaled{journal};
};

TEST_F(SavesControllerTest, AFirstLaunchFindsTheRecordTypesDefaults) {
  SavesControllerBase& saves = Start();
  const auto& main = saves.GetMainData();
  EXPECT_FALSE(main.offerShown);
  EXPECT_TRUE(main.completedTutorials.empty());
  EXPECT_EQ(main.firstLaunchDate, "");
  EXPECT_TRUE(saves.GetSettingsData().enableSounds);
  EXPECT_EQ(saves.GetSettingsData().age, "");
  const auto& progress = saves.GetProgressData();
  EXPECT_TRUE(progress.emptyCollectibleReceived);
  EXPECT_TRUE(progress.minigamesData.empty());
  EXPECT_TRUE(progress.customMinigamesData.empty());
  EXPECT_TRUE(progress.collectiblesData.empty());
  EXPECT_FALSE(store().Exists("MainData")) << "loading writes nothing";
  EXPECT_FALSE(logs().Contains(engine::LogLevel::Error, ""));
}

TEST_F(SavesControllerTest, SaveAllWritesOneKeyPerFieldInOrderAndEnumerationsAsNumbers) {
  SavesControllerBase& saves = Start();
  auto& progress = saves.GetProgressData();
  // Only the id is given; the count starts at 1, because the entry itself stands for a first
  // completion.
  progress.minigamesData.emplace_back("LetterFind");
  // The parameters are JSON held as text, so their quotes come out escaped in the expected file
  // below.
  progress.customMinigamesData.emplace_back("PuzzleSettings", R"({"size":3})");
  // Africa is expected as the number 1, and `isAttached` as false because the constructor call
  // does not set it.
  progress.collectiblesData.emplace_back("Lion", Collections::ContinentType::Africa);
  saves.SaveAll();

  EXPECT_EQ(StoredJson("MainData"), kFreshMainData);
  EXPECT_EQ(StoredJson("SettingsData"), R"({"enableSounds":true,"age":""})");
  EXPECT_EQ(StoredJson("ProgressData"),
            R"({"minigamesData":[{"id":"LetterFind","completionCount":1}],)"
            R"("customMinigamesData":[{"id":"PuzzleSettings","parameters":"{\"size\":3}"}],)"
            R"("collectiblesData":[{"id":"Lion","continentType":1,"isAttached":false}],)"
            R"("emptyCollectibleReceived":true,"collectiblesReceivedToday":0,)"
            R"("collectiblesReceivedTotal":0})");
}

TEST_F(SavesControllerTest, AStoredRecordLackingAKeyKeepsThatField) {
  // The asset and the file overlap in one field: `rateUsWindowShowings` goes from the asset's 1 to
  // the file's 3, while `offerShown` is only in the asset and stays true.
  project.mainDataFields = R"({"_userModel": {"offerShown": true, "rateUsWindowShowings": 1}})";
  StoreJson("MainData", R"({"rateUsWindowShowings":3,"completedTutorials":["Tracing"]})");
  // Covers two cases at once: a null text is accepted without a warning, and the absent
  // `enableSounds` stays true.
  StoreJson("SettingsData", R"({"age":null})");
  SavesControllerBase& saves = Start();
  EXPECT_TRUE(saves.GetMainData().offerShown) << "kept: the file has no such key";
  EXPECT_EQ(saves.GetMainData().rateUsWindowShowings, 3);
  EXPECT_EQ(saves.GetMainData().completedTutorials, std::vector<std::string>{"Tracing"});
  EXPECT_TRUE(saves.GetSettingsData().enableSounds);
  EXPECT_FALSE(logs().Contains(engine::LogLevel::Warning, ""));
}

TEST_F(SavesControllerTest, ChangesReachTheFileOnlyWithTheSaveOfTheirRecord) {
  SavesControllerBase& saves = Start();
  // The getter returns a reference, so this changes the holder's record directly; a copy would
  // make the check two lines below fail.
  saves.GetMainData().offerShown = true;
  saves.GetSettingsData().enableSounds = false;
  EXPECT_TRUE(saves.GetMainData().offerShown) << "the holder's own object";
  saves.SaveSettingsData();
  // Main data was changed first but not saved, so saving the settings must not create its file.
  EXPECT_FALSE(store().Exists("MainData"));
  EXPECT_EQ(StoredJson("SettingsData"), R"({"enableSounds":false,"age":""})");
  saves.SaveMainData();
  EXPECT_NE(StoredJson("MainData").find(R"("offerShown":true)"), std::string::npos);
  EXPECT_FALSE(store().Exists("ProgressData"));
  saves.SaveProgressData();
  EXPECT_TRUE(store().Exists("ProgressData"));
}

TEST_F(SavesControllerTest, ClearAllDeletesTheThreeFilesAndGoesBackToTheTypesDefaults) {
  // The assets author other values than the record types: clearing does not go back to them.
  project.mainDataFields = R"({"_userModel": {"offerShown": true, "completedTutorials": ["A"]}})";
  project.settingsDataFields = R"({"_userModel": {"enableSounds": false}})";
  project.progressDataFields = R"({"_userModel": {"emptyCollectibleReceived": false}})";
  // Each value authored above is the opposite of the record type's default, so the checks at the
  // end can tell a return to the defaults from a return to the asset.
  SavesControllerBase& saves = Start();
  ASSERT_TRUE(saves.GetMainData().offerShown) << "a holder starts from its asset";
  // Puts files in the store first, otherwise their absence after `ClearAll` would prove nothing.
  saves.SaveAll();
  ASSERT_TRUE(store().Exists("MainData"));

  saves.ClearAll();
  for (const char* file : {"MainData", "SettingsData", "ProgressData"}) {
    EXPECT_FALSE(store().Exists(file)) << file;
  }
  EXPECT_FALSE(saves.GetMainData().offerShown);
  EXPECT_TRUE(saves.GetMainData().completedTutorials.empty());
  EXPECT_TRUE(saves.GetSettingsData().enableSounds);
  EXPECT_TRUE(saves.GetProgressData().emptyCollectibleReceived);
}

TEST_F(SavesControllerTest, LoadSaveAndClearGoMainDataSettingsProgress) {
  const Files order{"MainData", "SettingsData", "ProgressData"};
  // The steps of `Start` are written out here because the journaling storage must be in place
  // before `Resolve`, which already loads the records.
  project.WriteTo(content);
  ASSERT_TRUE(content.Open());
  ZarnStorage::OverrideStorage(journaled);
  SavesControllerBase& saves = engine::Injection::ProjectContainer().Resolve<SavesControllerBase>();
  // The load is followed through its "exists" entries, one for each record.
  EXPECT_EQ(JournalStorage::Of(journal, "exists"), order) << "loaded at start-up";
  saves.SaveAll();
  EXPECT_EQ(JournalStorage::Of(journal, "write"), order);
  saves.ClearAll();
  EXPECT_EQ(JournalStorage::Of(journal, "delete"), order);
}

TEST_F(SavesControllerTest, ADamagedRecordOutlivesSaveAllAsItsKeptCopy) {
  // The two passes damage the record at different depths: the first text did not come from
  // `Encrypt`, the second deciphers well but its JSON stops in the middle of a value.
  for (const bool enciphered : {false, true}) {
    SCOPED_TRACE(enciphered ? "JSON cut short" : "not enciphered on this device");
    // googletest calls these once per test, so the second pass needs them by hand. A kept copy
    // left by the first pass would otherwise still be in the store.
    TearDown();
    SetUp();
    engine::testing::ContentFolder folder;
    project.mainDataFields = R"({"_userModel": {"rateUsWindowShowings": 2}})";
    project.WriteTo(folder);
    ASSERT_TRUE(folder.Open());
    static_cast<void>(CryptHelper::defaultBytesKey());  // the device's key, from earlier runs
    const std::string stored = enciphered ? CryptHelper::Encrypt(R"({"offerShown":tr)")
                                          : std::string("c29tZXRoaW5nIGVsc2U=");
    store().Write("MainData", stored);

    SavesControllerBase& saves =
        engine::Injection::ProjectContainer().Resolve<SavesControllerBase>();
    // The 2 comes from the asset, which shows that the damaged file changed nothing in the record.
    EXPECT_EQ(saves.GetMainData().rateUsWindowShowings, 2) << "nothing applied from it";
    saves.SaveAll();
    // After the first save the two files differ: the copy holds the damaged text, and "MainData"
    // holds a readable record again.
    EXPECT_EQ(store().Read("MainData.unreadable"), stored) << "kept byte for byte";
    EXPECT_NE(StoredJson("MainData").find(R"("rateUsWindowShowings":2)"), std::string::npos);
    // By now "MainData" is readable. A second save must not put that newer text over the damaged
    // one already kept.
    saves.SaveAll();
    EXPECT_EQ(store().Read("MainData.unreadable"), stored) << "never replaced";
  }
}

}  // namespace
}  // namespace TuffinWickley::Controllers
