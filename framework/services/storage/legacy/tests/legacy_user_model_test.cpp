/*
 * Checks what a legacy record does when its stored text cannot be loaded: the bridge gives no
 * folder, the text does not decipher, or a folder stands in the record's place. The tests prepare
 * the store, run a LegacyMainModel through Load and Save, then look at the record, its .unreadable
 * copies, the log and the collected events. SetUp has to put BlockingFileStorage in as the default
 * storage first, since BlockFile and UnblockFile cast to it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event/delegate.h"
#include "engine/platform/android_bridge.h"
#include "engine/platform/file_error.h"
#include "framework/services/storage/legacy/legacy_storage.h"
#include "framework/services/storage/legacy/zarn_user_model.h"
#include "legacy_fixture.h"

namespace Zarn::Users {
namespace {

using testing::LegacyMainModel;
using testing::MainData;

// The layout's file store, except that writes of blocked names fail as on a full disk.
class BlockingFileStorage final : public Storage::Old::IStorage {
 public:
  bool Exists(std::string_view file) override { return _files->Exists(file); }
  void Delete(std::string_view file) override { _files->Delete(file); }
  void Write(std::string_view file, std::string_view value) override {
    // The whole name has to match: blocking MainData.unreadable still lets MainData and
    // MainData.unreadable.1 be written. Reads, moves and deletes do not look at the set.
    if (blocked.contains(std::string(file))) {
      throw engine::FileError("Could not write", std::string(file),
                              std::make_error_code(std::errc::no_space_on_device));
    }
    _files->Write(file, value);
  }
  std::string Read(std::string_view file) override { return _files->Read(file); }
  Storage::Old::StoredValue ReadStoredValue(std::string_view file) override {
    return _files->ReadStoredValue(file);
  }
  void Move(std::string_view from, std::string_view to) override { _files->Move(from, to); }

  std::set<std::string> blocked;

 private:
  std::unique_ptr<Storage::Old::IStorage> _files =
      Storage::Old::ZarnStorage::CreateFileStorage(Storage::Old::FolderType::AndroidFiles);
};

class LegacyUserModelTest : public testing::LegacyStorageTest {
 protected:
  void SetUp() override {
    LegacyStorageTest::SetUp();
    Storage::Old::StorageFactory<BlockingFileStorage> blocking;
    Storage::Old::ZarnStorage::OverrideStorage(blocking);
    // Reports are gathered in the order they are raised, and the tests index them by it: a failed
    // Load is events[0] and the Save after it events[1].
    ZarnUserModelExceptionsHandler::exception() +=
        engine::Lambda([this](const ZarnUserModelExceptionArgs& args) { events.push_back(args); });
  }

  static Storage::Old::IStorage& store() { return Storage::Old::ZarnStorage::defaultStorage(); }
  static engine::DesktopAndroidBridge& bridge() {
    return static_cast<engine::DesktopAndroidBridge&>(engine::AndroidBridge::Current());
  }
  static void BlockFile(std::string_view file) {
    // A cast of a reference throws std::bad_cast when another storage is the default, so a test
    // cannot go on with nothing blocked.
    dynamic_cast<BlockingFileStorage&>(store()).blocked.insert(std::string(file));
  }
  static void UnblockFile(std::string_view file) {
    dynamic_cast<BlockingFileStorage&>(store()).blocked.erase(std::string(file));
  }

  std::vector<ZarnUserModelExceptionArgs> events;
};

TEST_F(LegacyUserModelTest, AfterAStoreErrorOnLoadTheNextSaveKeepsTheStoredTextFirst) {
  {
    // A model of its own writes the level 42 record, so the model under test starts without
    // knowing what is stored.
    LegacyMainModel earlierRun;
    earlierRun.data().level = 42;
    earlierRun.Save();
  }
  const std::string progress = store().Read("MainData");

  LegacyMainModel model(MainData{true, 3, "authored", {}});
  // The failure covers the load alone. The model keeps its authored level 3, and the save then
  // finds a store that works and holds level 42, which it must copy before writing over it.
  bridge().SetFailure("no current activity");
  model.Load();
  bridge().SetFailure(std::nullopt);
  model.Save();

  EXPECT_EQ(store().Read("MainData.unreadable"), progress) << "the child's progress survives";
  EXPECT_TRUE(logs().Contains(engine::LogLevel::Error, "MainData.unreadable"));
  EXPECT_NE(CryptHelper::Decrypt(store().Read("MainData")).find(R"("level":3)"), std::string::npos)
      << "then the save goes ahead";
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].methodName, "Load");

  // MainData now holds the level 3 text, so another copy would differ from the first and take the
  // name MainData.unreadable.1.
  model.Save();
  EXPECT_FALSE(store().Exists("MainData.unreadable.1")) << "kept once, not at every save";
}

TEST_F(LegacyUserModelTest, AfterAStoreErrorOnLoadASaveThatCannotKeepACopyIsRefused) {
  // A model that loaded level 42 from this text still saves a different one, which is how the last
  // check tells that the save took place.
  const std::string progress = CryptHelper::Encrypt(R"({"level":42})");
  store().Write("MainData", progress);

  LegacyMainModel model;
  bridge().SetFailure("no current activity");
  model.Load();
  bridge().SetFailure(std::nullopt);
  // With the copy's name blocked, the save can only lose the stored text or give up. It gives up
  // without throwing and raises the second event.
  BlockFile("MainData.unreadable");
  EXPECT_NO_THROW(model.Save());
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].methodName, "Save");
  EXPECT_EQ(events[1].fileName, "MainData");
  EXPECT_EQ(store().Read("MainData"), progress) << "the only copy is not replaced";
  EXPECT_TRUE(logs().Contains(engine::LogLevel::Error, "MainData was not saved"));

  UnblockFile("MainData.unreadable");
  // The refused save did not clear the remembered load failure: the same model now makes the copy
  // first and then replaces the record.
  model.Save();
  EXPECT_EQ(store().Read("MainData.unreadable"), progress);
  EXPECT_NE(store().Read("MainData"), progress);

  // A load that reaches the store again forgets the failure: no copy is asked for.
  store().Delete("MainData.unreadable");
  store().Write("MainData", progress);
  bridge().SetFailure("no current activity");
  model.Load();
  bridge().SetFailure(std::nullopt);
  model.Load();
  EXPECT_EQ(model.data().level, 42);
  // The block works as a probe: a save that still wanted a copy would fail on this name and raise
  // an event.
  BlockFile("MainData.unreadable");
  events.clear();
  model.Save();
  EXPECT_TRUE(events.empty());
  EXPECT_NE(store().Read("MainData"), progress) << "saved without a copy";
}

TEST_F(LegacyUserModelTest, EveryDifferentUnreadableTextKeepsACopyOfItsOwn) {
  // Each run on a changed device identifier finds the last run's file unreadable.
  const auto foreign = [](std::string_view json, std::string_view key) {
    // These keys are not the default key the model loads with, so the texts are well formed but do
    // not decipher for it.
    return CryptHelper::Encrypt(json, CryptHelper::KeyBytes(key));
  };
  const std::string progress = foreign(R"({"level":42,"name":"real progress"})", "Zrn1aaaa");
  const std::string defaults = foreign(R"({"level":0})", "Zrn1bbbb");
  const std::string later = foreign(R"({"level":1})", "Zrn1cccc");
  struct Step {
    std::string stored;
    std::string copyName;  // where the copy is found afterwards
    bool copyFailsOnLoad;  // then the save keeps it
  };
  // Step by step: progress takes the plain name; defaults differs from it and takes .1; progress
  // again matches the first copy; later differs from both and takes .2. Four steps thus leave
  // three copies, and .3 must not exist.
  const Step steps[] = {
      {progress, "MainData.unreadable", false},
      {defaults, "MainData.unreadable.1", true},
      {progress, "MainData.unreadable", false},  // already kept: nothing is written
      {later, "MainData.unreadable.2", true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.copyName);
    logs().Clear();
    store().Write("MainData", step.stored);
    // A new model for each step carries over no memory of the step before, as in a new run.
    LegacyMainModel model;
    if (step.copyFailsOnLoad) BlockFile(step.copyName);
    model.Load();
    if (step.copyFailsOnLoad) {
      // The name is freed before the save, and the check shows that the load left no copy, so the
      // one found below was made by the save.
      UnblockFile(step.copyName);
      ASSERT_FALSE(store().Exists(step.copyName));
    }
    model.Save();
    EXPECT_EQ(store().Read(step.copyName), step.stored);
    EXPECT_TRUE(logs().Contains(engine::LogLevel::Error, step.copyName)) << "the name used";
  }
  EXPECT_EQ(store().Read("MainData.unreadable"), progress) << "the first copy is never replaced";
  EXPECT_EQ(store().Read("MainData.unreadable.1"), defaults);
  EXPECT_FALSE(store().Exists("MainData.unreadable.3"));
  // An unreadable text is logged but raises no event, even when the copy failed on load; events
  // are for store errors.
  EXPECT_TRUE(events.empty());
}

TEST_F(LegacyUserModelTest, AFolderInARecordsPlaceIsReportedAndLeftAsItIs) {
  const std::filesystem::path folder = engine::Paths::androidFiles() / "MainData";
  // The inner folder makes MainData a folder with content. Finding it again at the end shows that
  // neither call removed, moved or replaced the tree.
  std::filesystem::create_directories(folder / "inside");
  LegacyMainModel model(MainData{true, 3, "authored", {}});
  model.Load();
  model.Save();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].methodName, "Load");
  EXPECT_EQ(events[1].methodName, "Save");
  EXPECT_EQ(model.data().level, 3);
  EXPECT_TRUE(std::filesystem::is_directory(folder / "inside"));
  EXPECT_FALSE(store().Exists("MainData.unreadable"));
}

}  // namespace
}  // namespace Zarn::Users
