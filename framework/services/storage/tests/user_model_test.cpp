/*
 * Checks how a user model moves a record between memory and the encrypted text in the default
 * store, above all when that text cannot be read. Load lays the stored fields over the data the
 * model already holds. Save writes the data back, but first sees to it that a text the last Load
 * could not take in has a copy under another name, so what a Save may do depends on the Load
 * before it. Failures show up in the log and, for some of them, on the exception event, whose
 * arguments the fixture collects. Tests use the fixture's store, which its bridge can make fail,
 * or override it with a fake that can refuse chosen writes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/event/delegate.h"
#include "framework/services/storage/crypt_helper.h"
#include "framework/services/storage/zarn_storage_io_helper.h"
#include "framework/services/storage/zarn_user_model.h"
#include "framework/services/storage/zarn_user_model_exceptions.h"
#include "storage_fixture.h"
#include "test_records.h"

namespace Zarn::Storage::UserModel {
namespace {

using testing::MainData;
using testing::MainDataModel;

class UserModelTest : public Zarn::Storage::testing::StorageTest {
 protected:
  // Subscribes before a test body runs, so a failure in the very first Load already lands in
  // events, in the order raised.
  UserModelTest() {
    ZarnUserModelExceptionsHandler::exception() +=
        engine::Lambda([this](const ZarnUserModelExceptionArgs& args) { events.push_back(args); });
  }

  IStorage& store() { return ZarnStorage::defaultStorage(); }
  // Writes past the model, with the default key, so a test can store members that a Save would not
  // produce.
  void StoreJson(std::string_view json) { store().Write("MainData", CryptHelper::Encrypt(json)); }

  std::vector<ZarnUserModelExceptionArgs> events;
};

// Two separate models are used, so the fields can only have travelled through the store. The
// literal JSON pins the stored format: member names, their order, no spaces, and the enum as a
// number (Forest is 2).
TEST_F(UserModelTest, SaveThenLoadGivesBackEveryField) {
  MainDataModel saved;
  saved.userData() = MainData{true, 7, "Ёжик", {3, 1, 2}, testing::Stage::Forest};
  saved.Save();

  MainDataModel loaded;
  loaded.Load();
  EXPECT_EQ(loaded.userData(), saved.userData());
  EXPECT_EQ(loaded.afterLoadCalls, 1);
  EXPECT_EQ(saved.beforeSaveCalls, 1);
  EXPECT_EQ(CryptHelper::Decrypt(store().Read("MainData")),
            R"({"offerShown":true,"level":7,"name":"Ёжик","stickers":[3,1,2],"stage":2})");
  EXPECT_TRUE(events.empty());
}

TEST_F(UserModelTest, FileKeyIsTheRecordTypeNameUnlessTheAssetSaysOtherwise) {
  EXPECT_EQ(MainDataModel().fileName(), "MainData");
  // Namespaces and template arguments are both dropped. The arguments have to go first: cutting
  // "ns::Box<ns::Item>" at its last "::" would leave "Item>" instead of "Box".
  EXPECT_EQ(detail::ShortTypeName("TuffinWickley::Data::ProgressData"), "ProgressData");
  EXPECT_EQ(detail::ShortTypeName("ns::Box<ns::Item>"), "Box");
  MainDataModel model;
  model.SetFileName("MainData_v2");
  model.Save();
  EXPECT_TRUE(store().Exists("MainData_v2"));
}

// Only level changes, from 1 to 12. Members missing from the file keep the model's values, and an
// unknown member, even a nested one, is skipped without an event.
TEST_F(UserModelTest, LoadOverwritesOnlyTheFieldsTheFileNames) {
  StoreJson(R"({"level":12,"unknown":{"x":[1,2]}})");
  MainDataModel model(MainData{true, 1, "authored", {5}, testing::Stage::Sea});
  model.Load();
  EXPECT_EQ(model.userData(), (MainData{true, 12, "authored", {5}, testing::Stage::Sea}));
  EXPECT_TRUE(events.empty());
}

// A missing file is a normal first start, not an error: the after-load hook still runs, once, and
// the log stays empty.
TEST_F(UserModelTest, LoadWithoutAFileChangesNothingAndSaysNothing) {
  MainDataModel model(MainData{true, 3, "authored", {}, testing::Stage::Sea});
  model.Load();
  EXPECT_EQ(model.userData().level, 3);
  EXPECT_EQ(model.afterLoadCalls, 1);
  EXPECT_TRUE(log.Records().empty());
  EXPECT_TRUE(events.empty());
}

// In each case the model's data stays whole and the stored text is copied during Load, before any
// Save. What differs is the reporting: a text that does not decipher is only logged and the
// after-load hook still runs, while one that deciphers but does not parse as an object also raises
// the event and skips the hook.
TEST_F(UserModelTest, AnUnreadableFileLoadsNothingAndIsKeptBeforeTheNextSave) {
  struct Case {
    std::string name;
    std::string stored;
    bool reported;  // raised on the exception event
  };
  const std::vector<std::uint8_t> otherDevice = CryptHelper::KeyBytes("Zrn1ffff");
  // The first three fail before there is any plain text, the last two after deciphering. The cut
  // text keeps 12 Base64 characters, which hold 9 bytes, fewer than the JSON itself.
  const Case cases[] = {
      {"another device", CryptHelper::Encrypt(R"({"level":99})", otherDevice), false},
      {"not Base64", "%%% damaged %%%", false},
      {"cut short", CryptHelper::Encrypt(R"({"level":99,"name":"long enough"})").substr(0, 12),
       false},
      {"not JSON", CryptHelper::Encrypt("level=99"), true},
      {"not an object", CryptHelper::Encrypt("[1,2]"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    log.Clear();
    // The cases share one store. With the last case's copy still there, this text would differ
    // from it and be kept under "MainData.unreadable.1" instead.
    store().Delete("MainData.unreadable");
    store().Write("MainData", c.stored);

    MainDataModel model(MainData{true, 3, "authored", {4}, testing::Stage::Sea});
    model.Load();
    EXPECT_EQ(model.userData(), (MainData{true, 3, "authored", {4}, testing::Stage::Sea}));
    EXPECT_EQ(store().Read("MainData.unreadable"), c.stored) << "kept byte for byte";
    EXPECT_EQ(log.Count(engine::LogLevel::Exception), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "MainData.unreadable"));
    // An assertion that stops the test, as events[0] is read next.
    ASSERT_EQ(events.size(), c.reported ? 1u : 0u);
    if (c.reported) {
      EXPECT_EQ(events[0].methodName, "Load");
      EXPECT_EQ(events[0].fileName, "MainData");
    }
    EXPECT_EQ(model.afterLoadCalls, c.reported ? 0 : 1);

    // Now that the copy exists, Save may replace the file. It writes level 3, the value the model
    // held before the failed load.
    model.Save();
    EXPECT_NE(CryptHelper::Decrypt(store().Read("MainData")).find(R"("level":3)"),
              std::string::npos);
    EXPECT_EQ(store().Read("MainData.unreadable"), c.stored) << "the copy outlives the save";
  }
}

// The need for a copy outlives a failed attempt. Load cannot write the copy and raises nothing;
// Save tries again, fails, raises the event and leaves the file alone; once writes work, the next
// Save makes the copy and then replaces the file.
TEST_F(UserModelTest, WhenNoCopyCanBeKeptTheSaveDoesNotReplaceTheFile) {
  Zarn::Storage::testing::FakeStorage fake;
  Zarn::Storage::testing::FakeStorageFactory factory(fake);
  ZarnStorage::OverrideStorage(factory);
  const std::string foreign = CryptHelper::Encrypt("{}", CryptHelper::KeyBytes("Zrn1ffff"));
  fake.entries["MainData"] = foreign;
  // Returns true for the names whose write is to fail. Only the copy's name does, so a write to
  // MainData itself would go through and be noticed.
  fake.failWrite = [](std::string_view file) { return file == "MainData.unreadable"; };

  MainDataModel model;
  model.Load();
  EXPECT_TRUE(events.empty());
  model.Save();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].methodName, "Save");
  EXPECT_EQ(fake.entries["MainData"], foreign) << "the only copy survives";

  fake.failWrite = [](std::string_view) { return false; };
  model.Save();
  EXPECT_EQ(fake.entries["MainData.unreadable"], foreign);
  EXPECT_NE(fake.entries["MainData"], foreign);
  EXPECT_EQ(events.size(), 1u);
}

TEST_F(UserModelTest, EveryDifferentUnreadableTextKeepsACopyOfItsOwn) {
  // Each run on a changed device identifier finds the last run's file unreadable.
  const auto foreign = [](std::string_view json, std::string_view key) {
    return CryptHelper::Encrypt(json, CryptHelper::KeyBytes(key));
  };
  const std::string progress = foreign(R"({"level":42,"name":"real progress"})", "Zrn1aaaa");
  const std::string defaults = foreign(R"({"level":0})", "Zrn1bbbb");
  const std::string later = foreign(R"({"level":1})", "Zrn1cccc");
  struct Step {
    std::string stored;
    std::string copyName;  // where the copy is found afterwards
  };
  // Names are taken in order: the plain one, then .1, then .2. The third step stores the first
  // text again and must find its existing copy. Each step has a new model, so that match can come
  // only from the store's contents.
  const Step steps[] = {
      {progress, "MainData.unreadable"},
      {defaults, "MainData.unreadable.1"},
      {progress, "MainData.unreadable"},  // already kept: nothing is written
      {later, "MainData.unreadable.2"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.copyName);
    log.Clear();
    store().Write("MainData", step.stored);
    MainDataModel model;
    model.Load();
    model.Save();
    EXPECT_EQ(store().Read(step.copyName), step.stored);
    // The log names the copy even in the third step, where an older one is reused.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, step.copyName)) << "the name used";
  }
  EXPECT_EQ(store().Read("MainData.unreadable"), progress) << "the first copy is never replaced";
  EXPECT_EQ(store().Read("MainData.unreadable.1"), defaults);
  // Four steps with three different texts leave three copies, so .3 stays free.
  EXPECT_FALSE(store().Exists("MainData.unreadable.3"));
  EXPECT_TRUE(events.empty());
}

// The stored text is perfectly readable here; only the store failed while loading. The model then
// holds level 3 without having seen the stored 42, so saving straight away would lose it. The text
// is therefore copied under the "unreadable" name first.
TEST_F(UserModelTest, AfterAStoreErrorOnLoadTheNextSaveKeepsTheStoredTextFirst) {
  {
    MainDataModel earlierRun;
    earlierRun.userData().level = 42;
    earlierRun.Save();
  }
  const std::string progress = store().Read("MainData");

  MainDataModel model(MainData{true, 3, "authored", {}, testing::Stage::Sea});
  bridge().SetFailure("no current activity");
  model.Load();
  // The store works again before Save, so the copy and the new record can both be written.
  bridge().SetFailure(std::nullopt);
  model.Save();

  EXPECT_EQ(store().Read("MainData.unreadable"), progress) << "the child's progress survives";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "MainData.unreadable"));
  EXPECT_NE(CryptHelper::Decrypt(store().Read("MainData")).find(R"("level":3)"), std::string::npos)
      << "then the save goes ahead";
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].methodName, "Load");

  model.Save();
  EXPECT_FALSE(store().Exists("MainData.unreadable.1")) << "kept once, not at every save";
}

TEST_F(UserModelTest, AfterAStoreErrorOnLoadASaveThatCannotKeepACopyIsRefused) {
  Zarn::Storage::testing::FakeStorage fake;
  Zarn::Storage::testing::FakeStorageFactory factory(fake);
  ZarnStorage::OverrideStorage(factory);
  const std::string progress = CryptHelper::Encrypt(R"({"level":42})");
  fake.entries["MainData"] = progress;
  // Refuses each name but MainData. An unchanged MainData therefore shows that Save held back by
  // itself, not that the store turned the write down.
  const auto failCopies = [](std::string_view file) { return file != "MainData"; };
  const auto failNothing = [](std::string_view) { return false; };

  MainDataModel model;
  fake.failAll = true;
  model.Load();
  fake.failAll = false;
  fake.failWrite = failCopies;
  EXPECT_NO_THROW(model.Save());
  // One event from the failed Load and one from the refused Save.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].methodName, "Save");
  EXPECT_EQ(events[1].fileName, "MainData");
  EXPECT_EQ(fake.entries["MainData"], progress) << "the only copy is not replaced";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "MainData was not saved"));

  fake.failWrite = failNothing;
  model.Save();
  EXPECT_EQ(fake.entries["MainData.unreadable"], progress);
  EXPECT_NE(fake.entries["MainData"], progress);

  // A load that reaches the store again forgets the failure: no copy is asked for.
  fake.entries.clear();
  fake.entries["MainData"] = progress;
  fake.failAll = true;
  model.Load();
  fake.failAll = false;
  model.Load();
  EXPECT_EQ(model.userData().level, 42);
  // Copies are refused again, so if Save still wanted one it would raise an event.
  fake.failWrite = failCopies;
  events.clear();
  model.Save();
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(fake.entries.contains("MainData.unreadable"));
}

// With all copy names taken, Save decides by the stored text itself. One that can be read is left
// in place and the save is refused; one that does not decipher is replaced, so a damaged file does
// not block saving for good.
TEST_F(UserModelTest, AfterAStoreErrorOnLoadASaveNeverReplacesAReadableRecordPastTheCopyBound) {
  Zarn::Storage::testing::FakeStorage fake;
  Zarn::Storage::testing::FakeStorageFactory factory(fake);
  ZarnStorage::OverrideStorage(factory);
  struct Case {
    const char* name;
    std::string stored;
    bool saved;  // whether the save replaces it
  };
  const Case cases[] = {
      {"the child's progress, which the load missed", CryptHelper::Encrypt(R"({"level":42})"),
       false},
      {"a text that does not decipher", "%%% damaged %%%", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    log.Clear();
    fake.entries.clear();
    // Earlier damaged starts have used every copy the bound allows.
    for (std::size_t index = 0; index < 1000; ++index) {
      // Each filler is different ("#0" to "#999") and none equals the stored text, so none can
      // pass for a copy already kept.
      fake.entries[detail::UnreadableCopyName("MainData", index)] = "#" + std::to_string(index);
    }
    fake.entries["MainData"] = c.stored;

    MainDataModel model;
    fake.failAll = true;
    model.Load();
    fake.failAll = false;
    model.Save();
    EXPECT_EQ(fake.entries["MainData"] != c.stored, c.saved);
    // The 1000 copies and MainData itself.
    EXPECT_EQ(fake.entries.size(), 1001u) << "no copy past the bound";
    // The failed Load always gives one event; a refused Save adds the second.
    ASSERT_EQ(events.size(), c.saved ? 1u : 2u);
    if (!c.saved) {
      EXPECT_EQ(events[1].methodName, "Save");
      EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "MainData was not saved"));
    }
  }
}

// Reset is in the list because it also deletes the file and so needs the store. A failed Load does
// not run the after-load hook.
TEST_F(UserModelTest, StoreErrorsAreLoggedAndRaisedNeverThrown) {
  bridge().SetFailure("no current activity");
  MainDataModel model(MainData{true, 3, "authored", {}, testing::Stage::Sea});
  EXPECT_NO_THROW(model.Load());
  EXPECT_NO_THROW(model.Save());
  EXPECT_NO_THROW(model.Reset());
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].methodName, "Load");
  EXPECT_EQ(events[1].methodName, "Save");
  EXPECT_EQ(events[2].methodName, "Reset");
  // Pins the message text exactly, with "\n\r" in that order between the parts and an empty stack
  // trace.
  EXPECT_EQ(events[1].FormatMessage(),
            "methodName: Save\n\rfileName: MainData\n\rexception: no current activity\n\r"
            "stackTrace: ");
  EXPECT_EQ(log.Count(engine::LogLevel::Exception), 3u);
  EXPECT_EQ(model.afterLoadCalls, 0);
}

// ResetData changes memory only, while Reset also deletes the file.
TEST_F(UserModelTest, ResetsGiveTheTypeDefaultsOrADeepCopy) {
  MainDataModel model(MainData{true, 3, "authored", {1}, testing::Stage::Sea});
  model.Save();
  model.ResetData();
  EXPECT_EQ(model.userData(), MainData{});
  EXPECT_TRUE(store().Exists("MainData")) << "nothing is written or deleted";

  MainData source{false, 8, "copy", {9, 9}, testing::Stage::Forest};
  model.ResetData(source);
  // Changing the source afterwards shows whether the model shares its vector.
  source.stickers.push_back(1);
  EXPECT_EQ(model.userData(), (MainData{false, 8, "copy", {9, 9}, testing::Stage::Forest}));

  model.Reset();
  EXPECT_EQ(model.userData(), MainData{});
  EXPECT_FALSE(store().Exists("MainData"));
  // 5 differs from the default, so a Load that wrote defaults for a missing file would be noticed.
  model.userData().level = 5;
  model.Load();
  EXPECT_EQ(model.userData().level, 5) << "no file: nothing changes";
  EXPECT_TRUE(events.empty());
}

TEST_F(UserModelTest, IoHelperSavesLoadsAndClonesThroughTheDefaultStore) {
  MainData record{true, 2, "x", {1}, testing::Stage::Sea};
  // Nothing is stored yet, so Load reports false instead of throwing.
  EXPECT_FALSE(ZarnStorageIOHelper::Load("MainData", record));
  ZarnStorageIOHelper::Save("MainData", record);
  MainData loaded;
  EXPECT_TRUE(ZarnStorageIOHelper::Load("MainData", loaded));
  EXPECT_EQ(loaded, record);
  EXPECT_EQ(ZarnStorageIOHelper::Clone(record), record);
  EXPECT_EQ(ZarnStorageIOHelper::LoadEncryptedText("MainData"), store().Read("MainData"));
  // The first 18 characters end right after the first member's value, enough to show that the text
  // is plain JSON.
  EXPECT_EQ(ZarnStorageIOHelper::LoadDecryptedText("MainData").substr(0, 18),
            R"({"offerShown":true)");
  EXPECT_EQ(ZarnStorageIOHelper::LoadEncryptedText("Nothing"), "");
  ZarnStorageIOHelper::Remove("MainData");
  EXPECT_FALSE(store().Exists("MainData"));
}

TEST_F(UserModelTest, ExceptionEventHandlersCanLeaveAndFailWithoutEscaping) {
  ZarnUserModelExceptionEvent& event = ZarnUserModelExceptionsHandler::exception();
  int calls = 0;
  // Kept in a named variable because the same handler is passed to -= later.
  const ZarnUserModelExceptionEvent::Handler failing =
      engine::Lambda([&calls](const ZarnUserModelExceptionArgs&) {
        ++calls;
        throw std::runtime_error("handler failed");
      });
  event += failing;
  bridge().SetFailure("no current activity");
  MainDataModel model;
  EXPECT_NO_THROW(model.Save());
  EXPECT_EQ(calls, 1);
  event -= failing;
  model.Save();
  EXPECT_EQ(calls, 1);
  // The fixture's own handler got both failures, so the throwing one did not cost it a call.
  EXPECT_EQ(events.size(), 2u);
}

}  // namespace
}  // namespace Zarn::Storage::UserModel
