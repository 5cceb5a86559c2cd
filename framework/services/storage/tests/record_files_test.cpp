// What lies in a record file's place on a real file store: foreign entries, stray bytes, files too
// large to be records, and a device whose identifier went missing. Nothing there is lost,
// followed, copied whole or overwritten.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event/delegate.h"
#include "engine/platform/file.h"
#include "framework/services/storage/file_storage.h"
#include "framework/services/storage/folder_source.h"
#include "framework/services/storage/user_files_config.h"
#include "framework/services/storage/zarn_user_model.h"
#include "framework/services/storage/zarn_user_model_exceptions.h"
#include "storage_fixture.h"
#include "test_records.h"

namespace Zarn::Storage::UserModel {
namespace {

using testing::MainData;
using testing::MainDataModel;

// Collects in events what the storage layer reports through its exception event, so a test can
// tell a reported failure from a silent one by the size of the list. The base fixture's
// constructor has already started an engine when Subscribe() runs here.
class RecordFilesTest : public Zarn::Storage::testing::StorageTest {
 protected:
  RecordFilesTest() { Subscribe(); }

  // The event lives in the engine: each start of the program needs the subscription again.
  void Subscribe() {
    // The lambda writes into this fixture, not into the engine, so events keeps growing across
    // restarts. A count of 2 after a restart therefore includes what an earlier run reported,
    // unless the test clears the list first.
    ZarnUserModelExceptionsHandler::exception() +=
        engine::Lambda([this](const ZarnUserModelExceptionArgs& args) { events.push_back(args); });
  }

  // The place of the record in the default store. Tests that override the store with one over the
  // persistent data folder build their own path instead.
  std::filesystem::path record() const { return filesFolder() / "MainData"; }
  std::vector<std::string> FilesFolder() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(filesFolder())) {
      names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no defined order; sorting lets the result be compared with a literal
    // list or an earlier snapshot.
    std::sort(names.begin(), names.end());
    return names;
  }
  static engine::Bytes BytesOf(std::string_view text) {
    return engine::Bytes(text.begin(), text.end());
  }

  std::vector<ZarnUserModelExceptionArgs> events;
};

// Differs from a default MainData in three fields, so a model that still holds these values after
// Load() shows that its authored defaults survived and were not replaced by an empty record.
const MainData kAuthored{true, 3, "authored", {}, testing::Stage::Sea};

// Plants four kinds of entry where the record belongs and runs a load and a save against each.
// Both calls must report a failure and leave the entry, its kind and its neighbours unchanged.
TEST_F(RecordFilesTest, SomethingOtherThanARecordFileInItsPlaceIsReportedAndLeftAsItIs) {
  const auto outside = root() / "outside";
  engine::File::WriteAllText(outside, "someone else's secret");
  struct Case {
    const char* name;
    std::function<void()> plant;
    engine::FileKind kind;
  };
  // The pipe has no writer, and a plain blocking open for reading would wait on it forever, so the
  // kind has to be found out before the entry is opened. The second link points at nothing, which
  // an existence check that follows links would take for a missing file.
  const std::vector<Case> cases{
      {"a folder",
       [&] {
         std::filesystem::create_directory(record());
         engine::File::WriteAllText(record() / "inside", "x");
       },
       engine::FileKind::Directory},
      {"a link to a file outside", [&] { std::filesystem::create_symlink(outside, record()); },
       engine::FileKind::Link},
      {"a link to nothing", [&] { std::filesystem::create_symlink(root() / "nowhere", record()); },
       engine::FileKind::Link},
      {"a pipe", [&] { ASSERT_EQ(::mkfifo(record().c_str(), 0600), 0); }, engine::FileKind::Other},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes a link itself and not its target, so the outside file survives from one case to the
    // next and can still be checked after the loop.
    std::filesystem::remove_all(record());
    c.plant();
    // Taken after planting, so the later comparison shows a kept copy or a leftover temporary file
    // as an extra name.
    const std::vector<std::string> before = FilesFolder();
    events.clear();

    MainDataModel model(kAuthored);
    model.Load();
    ASSERT_EQ(events.size(), 1u) << "not a new player, silently";
    EXPECT_EQ(events[0].methodName, "Load");
    EXPECT_EQ(model.userData(), kAuthored);

    // Gives the save something new to write after the failed load. A save that went ahead would
    // replace the entry, or write through the link into the outside file.
    model.userData().level = 9;
    model.Save();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].methodName, "Save") << "what lies there is not replaced";

    // Must describe the entry itself: for the links the expected kind is Link, whatever they point
    // to.
    EXPECT_EQ(engine::File::KindOf(record()), c.kind);
    EXPECT_EQ(FilesFolder(), before) << "no copy of what lies there, or of what it points to";
  }
  EXPECT_EQ(engine::File::ReadAllText(outside), "someone else's secret");
}

// Damaged content must be set aside byte for byte. A copy made by reading and writing text could
// drop or convert a leading byte-order mark, so both the planting and the check work on bytes.
TEST_F(RecordFilesTest, TheKeptCopyOfAnUnreadableFileHoldsItsBytesEvenWhenTheyLookLikeText) {
  // The UTF-8 case is split into two literals because a hex escape takes in as many hex digits as
  // follow: joined to the mark, the d and a of "damaged" would become part of the last escape.
  const std::vector<std::pair<const char*, std::string>> cases{
      {"UTF-16 little-endian mark", std::string("\xFF\xFE", 2) + "damaged\x01"},
      {"UTF-16 big-endian mark", std::string("\xFE\xFF", 2) + "damaged"},
      {"UTF-8 mark",
       "\xEF\xBB\xBF"
       "damaged"},
      {"no mark", "damaged"},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    std::filesystem::remove_all(filesFolder());
    std::filesystem::create_directory(filesFolder());
    engine::File::WriteAllBytes(record(), BytesOf(bytes));

    // The load meets the damaged bytes and the save then puts a whole record in their place. The
    // second load further down reads that record, so it finds nothing to set aside.
    MainDataModel model;
    model.Load();
    model.Save();
    EXPECT_EQ(engine::File::ReadAllBytes(filesFolder() / "MainData.unreadable"), BytesOf(bytes));
    MainDataModel().Load();
    EXPECT_EQ(FilesFolder(), (std::vector<std::string>{"MainData", "MainData.unreadable"}))
        << "the bytes are kept once";
  }
  // Unlike a foreign entry in the record's place, a damaged file counts as handled: neither the
  // loads nor the saves report through the event.
  EXPECT_TRUE(events.empty());
}

// With a limit of 1024 bytes, a file of 4096 bytes is moved out of the way by renaming. The load
// then behaves as if no record existed: the authored values stay and AfterLoad() still runs once.
TEST_F(RecordFilesTest, ARecordFileTooLargeIsRenamedAsideWithoutBeingReadOrCopied) {
  FileStorageFactory small(std::make_shared<EnginePersistentDataFolderSource>(), 1024);
  // From here on the models use the persistent data folder, so filesFolder() and record() say
  // nothing about this test.
  ZarnStorage::OverrideStorage(small);
  const auto folder = engine::Paths::persistentData();
  const engine::Bytes huge(4096, 'x');
  engine::File::WriteAllBytes(folder / "MainData", huge);
  // Takes the first name for a kept copy. Since its content differs, the large file has to go to
  // the next free name, which ends in .1, and this earlier copy must come through unchanged.
  engine::File::WriteAllText(folder / "MainData.unreadable", "an earlier, different copy");
  struct stat before {};
  ASSERT_EQ(::stat((folder / "MainData").c_str(), &before), 0);

  MainDataModel model(kAuthored);
  model.Load();
  EXPECT_EQ(model.userData(), kAuthored);
  EXPECT_EQ(model.afterLoadCalls, 1);
  EXPECT_TRUE(events.empty()) << "handled: nothing was there to load";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "MainData.unreadable.1"));

  struct stat after {};
  ASSERT_EQ(::stat((folder / "MainData.unreadable.1").c_str(), &after), 0);
  // A rename keeps the inode number, while a copy would be a new file with its own. Equal numbers
  // thus show that the 4096 bytes were not duplicated.
  EXPECT_EQ(after.st_ino, before.st_ino) << "renamed, not copied";
  EXPECT_EQ(engine::File::ReadAllBytes(folder / "MainData.unreadable.1"), huge);
  EXPECT_EQ(engine::File::ReadAllText(folder / "MainData.unreadable"),
            "an earlier, different copy");

  // The place is free after the rename and the authored record fits into 1024 bytes, so saving and
  // loading work again without a report.
  model.Save();
  MainDataModel loaded;
  loaded.Load();
  EXPECT_EQ(loaded.userData(), kAuthored);
  EXPECT_TRUE(events.empty());
}

// The size limit holds for writing too. Otherwise a save could succeed and the next load would
// find its own record too large and set it aside.
TEST_F(RecordFilesTest, ARecordTooLargeForTheStoreIsNotSavedAndTheLastSaveStays) {
  FileStorageFactory small(std::make_shared<EnginePersistentDataFolderSource>(), 1024);
  ZarnStorage::OverrideStorage(small);
  const auto saved = engine::Paths::persistentData() / "MainData";
  MainDataModel model(kAuthored);
  model.Save();
  const engine::Bytes before = engine::File::ReadAllBytes(saved);

  // The name alone has 2000 characters against a limit of 1024 bytes, so the record is over it
  // before the other fields and the cipher add anything.
  model.userData().name = std::string(2000, 'n');  // its stored text is over the limit
  model.Save();
  ASSERT_EQ(events.size(), 1u) << "the save that cannot be read back fails";
  EXPECT_EQ(events[0].methodName, "Save");
  EXPECT_EQ(engine::File::ReadAllBytes(saved), before);

  // A new model reads from the store and not from the oversized record still in memory. It must
  // find the earlier save, and no file may have been set aside on the way.
  MainDataModel nextRun;
  nextRun.Load();
  EXPECT_EQ(nextRun.userData(), kAuthored) << "the last save that fits is loaded";
  EXPECT_FALSE(std::filesystem::exists(engine::Paths::persistentData() / "MainData.unreadable"));
  EXPECT_EQ(events.size(), 1u);
}

// Writing past RLIMIT_FSIZE raises SIGXFSZ, which ends a process by default. The save has to
// survive that signal and see the write fail as an ordinary error, leaving the previous file
// whole.
TEST_F(RecordFilesTest, PastAFileSizeLimitTheSaveFailsWithALoggedErrorAndTheGameGoesOn) {
  MainDataModel model(kAuthored);
  model.Save();
  const engine::Bytes before = engine::File::ReadAllBytes(record());
  // The child is the game on a device whose file-size limit the next save passes.
  const pid_t child = ::fork();
  // The limit is set in a forked child because it would otherwise apply to the rest of the test
  // program. Memory is separate after the fork but the files are shared, so the parent can inspect
  // what the child's save left on disk.
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Soft and hard limit are both 256 bytes, and the name set below has 1000, so the write must
    // cross the limit.
    const rlimit limit{256, 256};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    model.userData().name = std::string(1000, 'n');
    model.Save();
    // Assertions made in the child would not reach the parent's test result, so the outcome
    // travels as the exit code: 0 if the failure was reported and logged, 3 if not. Leaving
    // through _exit skips the fixture's destructor, which would delete the data root the parent
    // still needs.
    const bool reported = events.size() == 1 && events[0].methodName == "Save" &&
                          log.Contains(engine::LogLevel::Exception, "File too large");
    ::_exit(reported ? 0 : 3);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // Checked first because the exit code has a meaning only for a child that exited by itself; one
  // ended by SIGXFSZ fails here.
  ASSERT_TRUE(WIFEXITED(status)) << "the game was ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed save is reported and logged";
  EXPECT_EQ(engine::File::ReadAllBytes(record()), before) << "the last save stays";
  EXPECT_EQ(FilesFolder(), std::vector<std::string>{"MainData"}) << "no temporary file is left";
}

// Copies of damaged files may take up 16 MiB together. Once the next one would pass that, no
// further copy is made, an error is logged and saving continues.
TEST_F(RecordFilesTest, TheCopiesKeptOfDamagedFilesAreBoundedInBytes) {
  // Twenty starts that each find a different damaged record of a little over a mebibyte.
  const auto damaged = [](int start) {
    // The start number makes each text different, so that no start finds its damage already kept.
    return "#" + std::to_string(start) + std::string(1'100'000, '#');
  };
  std::uintmax_t kept = 0;
  for (int start = 0; start < 20; ++start) {
    engine::File::WriteAllText(record(), damaged(start));
    Restart();
    Subscribe();
    MainDataModel model;
    model.Load();
    model.Save();
  }
  int copies = 0;
  for (const auto& entry : std::filesystem::directory_iterator(filesFolder())) {
    if (entry.path().filename() == "MainData") continue;
    kept += entry.file_size();
    ++copies;
  }
  // The bound is 16,777,216 bytes. Fifteen copies take 10 × 1,100,002 + 5 × 1,100,003 = 16,500,035
  // bytes, and a sixteenth would bring them to 17,600,038, hence the count of 15.
  EXPECT_LE(kept, std::uintmax_t{16} << 20);
  EXPECT_EQ(copies, 15) << "as many as the bound holds";
  EXPECT_EQ(engine::File::ReadAllText(filesFolder() / "MainData.unreadable"), damaged(0))
      << "the first copy is kept";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "bound"));
  EXPECT_TRUE(events.empty()) << "past the bound the saves still go on";
  // The models in the loop were saved with default values, so the record of the twentieth start
  // must equal a default MainData.
  MainDataModel last;
  last.Load();
  EXPECT_EQ(last.userData(), MainData{}) << "the last save is whole";
}

// Without the identifier the saves cannot be deciphered, yet they are not damaged. Load and save
// must both fail with a report, and the files must wait unchanged until the identifier returns.
TEST_F(RecordFilesTest, WhenTheDeviceIdentifierIsLostTheSavesAreLeftUntouched) {
  // Clears the identifier set by the fixture, so that the one in the data root is used. The key
  // bytes are reset as well, or the save would still be made with the old key.
  engine::DeviceInfo::SetConfiguredId(std::nullopt);  // kept under the data root
  CryptHelper::ResetForTests();
  MainDataModel earlierRun;
  earlierRun.userData().level = 42;
  earlierRun.Save();
  const engine::Bytes saved = engine::File::ReadAllBytes(record());
  const std::string keptId = engine::File::ReadAllText(root() / "device-id");
  // Both places have to be emptied, since the identifier left in either would be enough to read
  // the saves.
  engine::File::Delete(root() / "device-id");
  engine::File::Delete(root() / "backup" / "device-id");

  // Passing no identifier matters: the default argument of Restart() would configure the fixture's
  // own and hide the loss.
  const auto nextRun = [this] {
    Restart(std::nullopt);
    Subscribe();
  };
  nextRun();
  MainDataModel model;
  model.Load();
  model.userData().level = 1;
  model.Save();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].methodName, "Load");
  EXPECT_EQ(events[1].methodName, "Save");
  EXPECT_EQ(engine::File::ReadAllBytes(record()), saved);
  EXPECT_EQ(FilesFolder(), std::vector<std::string>{"MainData"}) << "no copies, nothing new";
  // Making a new identifier here would give a different key and cut the existing saves off for
  // good.
  EXPECT_FALSE(std::filesystem::exists(root() / "device-id"));

  // With the identifier back, the progress is there.
  engine::File::WriteAllText(root() / "device-id", keptId);
  nextRun();
  MainDataModel restored;
  restored.Load();
  EXPECT_EQ(restored.userData().level, 42);
}

// The identifier lies in two places, and here they disagree. The existing saves decide: the one
// that deciphers them wins, is written to both places, and the loser is kept beside its place with
// the ending .other.
TEST_F(RecordFilesTest, WhenTheTwoKeptIdentifiersDifferTheOneTheSavesWereMadeWithIsUsed) {
  // Different first characters: keys that do not decipher each other's saves.
  const std::string madeWith = "c0ffee00c0ffee00c0ffee00c0ffee00";
  const std::string other = "d15ea5e0d15ea5e0d15ea5e0d15ea5e0";
  const auto first = root() / "device-id";
  const auto second = root() / "backup" / "device-id";
  const auto nextRun = [this] {
    Restart(std::nullopt);  // the identifier kept under the data root
    Subscribe();
  };
  struct Case {
    const char* name;
    std::filesystem::path otherPlace;  // where the identifier the saves were not made with lies
  };
  // The path in a case is where the wrong identifier goes, so the name speaks of the opposite
  // place: with the wrong one in first, only the backup copy deciphers the saves.
  for (const Case& c : {Case{"only the backup copy deciphers the saves", first},
                        Case{"only the first copy deciphers the saves", second}}) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(filesFolder());
    std::filesystem::create_directory(filesFolder());
    // Leftovers of the previous case would otherwise satisfy or disturb the check for the kept
    // identifier.
    std::filesystem::remove(first.string() + ".other");
    std::filesystem::remove(second.string() + ".other");
    engine::File::CreateDirectory(second.parent_path());
    // Both places agree during the earlier run, so its save is surely made with this identifier.
    // One place is overwritten only after that save.
    engine::File::WriteAllText(first, madeWith);
    engine::File::WriteAllText(second, madeWith);
    nextRun();
    MainDataModel earlierRun;
    earlierRun.userData().level = 42;
    earlierRun.Save();
    engine::File::WriteAllText(c.otherPlace, other);

    nextRun();
    MainDataModel model;
    model.Load();
    EXPECT_EQ(model.userData().level, 42)
        << "the saves read with the identifier they were made with";
    model.userData().level = 43;
    model.Save();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(FilesFolder(), std::vector<std::string>{"MainData"}) << "nothing was unreadable";
    EXPECT_EQ(engine::File::ReadAllText(first), madeWith);
    EXPECT_EQ(engine::File::ReadAllText(second), madeWith);
    EXPECT_EQ(engine::File::ReadAllText(c.otherPlace.string() + ".other"), other)
        << "the other identifier is kept, not lost";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "differ"));
    for (const engine::LogRecord& record : log.Records()) {
      // A key is the prefix followed by the first four characters of the identifier, so the log is
      // searched for both keys as well as for both full identifiers.
      for (const std::string& secret :
           {madeWith, other, CryptHelper::settings().deviceKeyPrefix + madeWith.substr(0, 4),
            CryptHelper::settings().deviceKeyPrefix + other.substr(0, 4)}) {
        EXPECT_EQ(record.message.find(secret), std::string::npos)
            << "no identifier or key is logged: " << record.message;
      }
    }

    // The new save was enciphered with the same key: the next run reads it too.
    nextRun();
    MainDataModel later;
    later.Load();
    EXPECT_EQ(later.userData().level, 43);
    EXPECT_TRUE(events.empty());
  }
}

// A dump must not fail because of entries that are no record files, nor follow a link out of the
// folder. Each of them gets an empty value and one logged error.
TEST_F(RecordFilesTest, ADumpHoldsFilesTheStoreWillNotReadAsEmptyAndTheOthersAsStored) {
  MainDataModel progress;
  // Lets the MainData model write a genuine record under another name, which leaves the name
  // MainData free for the folder.
  progress.SetFileName("ProgressData");
  progress.Save();
  std::filesystem::create_directory(filesFolder() / "MainData");
  std::filesystem::create_symlink(root() / "outside", filesFolder() / "SettingsData");
  UserFiles::UserFilesConfig config;
  config.SetAllFiles({{"MainData", ZarnUserModelType::Default},
                      {"SettingsData", ZarnUserModelType::Settings},
                      {"ProgressData", ZarnUserModelType::Reward}});

  const UserFiles::DumpModel dump = config.CreateDump();
  // The entries follow the order given to SetAllFiles(): the folder, the link, then the genuine
  // record with its stored text unchanged.
  ASSERT_EQ(dump.files.size(), 3u);
  EXPECT_EQ(dump.files[0].value, "");
  EXPECT_EQ(dump.files[1].value, "");
  EXPECT_EQ(dump.files[2].value, engine::File::ReadAllText(filesFolder() / "ProgressData"));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
}

}  // namespace
}  // namespace Zarn::Storage::UserModel
