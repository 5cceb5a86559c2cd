/*
 * Checks each storage backend at its own boundary: files in a folder, player preferences, and a
 * store that keeps nothing. A file store asks its folder source for a path on each operation, and
 * for the Android folders that question goes through the bridge, so bridge failures surface in
 * ordinary calls such as Exists(). ZarnStorage builds stores by type, directly or through a
 * factory, and holds the default one, which can be replaced at run time. The tests therefore
 * compare what a store returns with what lies in the file system or the preferences.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/platform/android_bridge.h"
#include "engine/platform/file_error.h"
#include "framework/services/storage/android_folders.h"
#include "framework/services/storage/file_storage.h"
#include "framework/services/storage/folder_source.h"
#include "framework/services/storage/prefs_storage.h"
#include "framework/services/storage/prefs_storage_configurator.h"
#include "framework/services/storage/storage_type.h"
#include "framework/services/storage/zarn_storage.h"
#include "storage_fixture.h"

namespace Zarn::Storage {
namespace {

class StorageBackendsTest : public testing::StorageTest {};

// Reads past the store under test, so a byte-order mark or leftover bytes that its Read() might
// hide become visible.
std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Counts how often the folder is asked for, to show nothing is cached.
class CountingFolder final : public IFolderSource {
 public:
  explicit CountingFolder(std::filesystem::path path) : _path(std::move(path)) {}
  std::string GetPath() override {
    ++calls;
    return _path.string();
  }
  int calls = 0;

 private:
  std::filesystem::path _path;
};

// Eight operations go through the store: Exists, Read and Delete on the missing file, two writes,
// Exists, Read and the last Delete. The direct looks at the file system do not count, so the
// folder must have been asked for exactly 8 times.
TEST_F(StorageBackendsTest, FileStoreReadsWritesAndDeletesWholeFiles) {
  auto folder = std::make_shared<CountingFolder>(filesFolder());
  FileStorage storage(folder);

  EXPECT_FALSE(storage.Exists("MainData"));
  EXPECT_EQ(storage.Read("MainData"), "");
  EXPECT_NO_THROW(storage.Delete("MainData"));

  // The second text is shorter on purpose: a write that did not replace the whole file would leave
  // the tail of the first behind.
  storage.Write("MainData", "first, and longer than the second");
  storage.Write("MainData", "Привет");
  EXPECT_TRUE(storage.Exists("MainData"));
  EXPECT_EQ(storage.Read("MainData"), "Привет");
  EXPECT_EQ(FileBytes(filesFolder() / "MainData"), "Привет") << "UTF-8, no byte-order mark";

  storage.Delete("MainData");
  EXPECT_FALSE(std::filesystem::exists(filesFolder() / "MainData"));
  EXPECT_EQ(folder->calls, 8) << "the folder is asked for on every operation";
}

TEST_F(StorageBackendsTest, FileStoreHonoursAByteOrderMark) {
  // The three bytes of the mark are followed directly by the text. The H is not a hex digit, so
  // the last escape ends where it should.
  std::ofstream(filesFolder() / "SettingsData", std::ios::binary) << "\xEF\xBB\xBFHdqFQiD7R2c=";
  FileStorage storage(std::make_shared<CountingFolder>(filesFolder()));
  EXPECT_EQ(storage.Read("SettingsData"), "HdqFQiD7R2c=");
}

TEST_F(StorageBackendsTest, FileStoreFailsForAMissingFolderAndForKeysThatAreNotPlainNames) {
  // This folder is never created. The write has to fail with a file error instead of making the
  // folder or passing over it silently.
  FileStorage missing(std::make_shared<CountingFolder>(root() / "no-such-folder"));
  EXPECT_THROW(missing.Write("MainData", "x"), engine::FileError);

  FileStorage storage(std::make_shared<CountingFolder>(filesFolder()));
  // A key must be a single plain name. Refused are the empty key, the two dot names, keys with a
  // separator and an absolute path; the backslash counts as a separator although POSIX allows it
  // in file names. Reading is held to the same rule as writing.
  for (const char* key : {"", ".", "..", "../prefs.json", "sub/MainData", "a\\b", "/etc/passwd"}) {
    EXPECT_THROW(storage.Write(key, "x"), std::invalid_argument) << key;
    EXPECT_THROW(storage.Read(key), std::invalid_argument) << key;
  }
  EXPECT_FALSE(std::filesystem::exists(root() / "prefs.json"));
}

// The save count shows that changes do not wait for a later flush: it is 1 after the write and 2
// after the delete. The Exists and Read calls before them add nothing.
TEST_F(StorageBackendsTest, PrefsStoreSavesThePreferencesOnEveryChange) {
  PrefsStorage storage;
  EXPECT_FALSE(storage.Exists("MainData"));
  EXPECT_EQ(storage.Read("MainData"), "");

  storage.Write("MainData", "HdqFQiD7R2c=");
  EXPECT_TRUE(storage.Exists("MainData"));
  EXPECT_EQ(engine::PlayerPreferences::Current().GetString("MainData"), "HdqFQiD7R2c=");
  EXPECT_EQ(preferencesStore->saveCount(), 1);

  storage.Delete("MainData");
  EXPECT_FALSE(engine::PlayerPreferences::Current().HasKey("MainData"));
  EXPECT_EQ(preferencesStore->saveCount(), 2);
}

TEST_F(StorageBackendsTest, DummyStoreKeepsNothing) {
  DummyStorage storage;
  storage.Write("MainData", "x");
  EXPECT_FALSE(storage.Exists("MainData"));
  EXPECT_EQ(storage.Read("MainData"), "");
}

TEST_F(StorageBackendsTest, EachStoreTypeWorksInItsOwnPlace) {
  struct Case {
    StorageType type;
    std::filesystem::path file;  // empty: not a file
  };
  const Case cases[] = {
      {StorageType::EnginePersistentDataPath, engine::Paths::persistentData() / "MainData"},
      {StorageType::AndroidFiles, engine::Paths::androidFiles() / "MainData"},
      {StorageType::AndroidAppDataFolder, engine::Paths::androidData() / "MainData"},
  };
  for (const Case& c : cases) {
    // Writes through a directly created store and reads through one made by the factory. The two
    // are separate objects, so the value can only travel through the place they share.
    ZarnStorage::CreateStorage(c.type)->Write("MainData", "x");
    EXPECT_TRUE(std::filesystem::exists(c.file)) << ToString(c.type);
    auto fromFactory = ZarnStorage::CreateStorageFactory(c.type)->Create();
    EXPECT_EQ(fromFactory->Read("MainData"), "x") << ToString(c.type);
    fromFactory->Delete("MainData");
  }
  ZarnStorage::CreateStorage(StorageType::EnginePlayerPrefs)->Write("MainData", "p");
  EXPECT_EQ(engine::PlayerPreferences::Current().GetString("MainData"), "p");
  EXPECT_EQ(
      ZarnStorage::CreateStorageFactory(StorageType::EnginePlayerPrefs)->Create()->Read("MainData"),
      "p");

  // The kind None is a valid choice and gives a store that accepts writes and forgets them, where
  // an unknown number is an error.
  auto none = ZarnStorage::CreateStorage(StorageType::None);
  none->Write("MainData", "x");
  EXPECT_FALSE(none->Exists("MainData"));
  EXPECT_FALSE(ZarnStorage::CreateStorageFactory(StorageType::None)->Create()->Exists("MainData"));
}

TEST_F(StorageBackendsTest, OutOfRangeKindsNameTheirParameter) {
  // Passes only if the call throws this error type with the expected parameter name and value. The
  // name must also stand in single quotes in the message; an exception of another type leaves the
  // lambda and fails the test.
  const auto expectParam = [](auto call, const std::string& param, std::int64_t value) {
    try {
      call();
      ADD_FAILURE() << "no failure for " << param;
    } catch (const ArgumentOutOfRangeError& error) {
      EXPECT_EQ(error.paramName(), param);
      EXPECT_EQ(error.actualValue(), value);
      EXPECT_NE(std::string(error.what()).find("'" + param + "'"), std::string::npos);
    }
  };
  expectParam([] { ZarnStorage::CreateStorage(static_cast<StorageType>(5)); }, "storageType", 5);
  expectParam([] { ZarnStorage::CreateStorageFactory(static_cast<StorageType>(-1)); },
              "storageType", -1);
  expectParam([] { FolderSourceFactoryChooser::CreateFactory(static_cast<FolderType>(-1)); },
              "type", -1);
  expectParam([] { FolderSourceFactoryChooser::CreateFactory(static_cast<FolderType>(4)); }, "type",
              4);
}

// A folder type of None does not fail but falls back to the persistent data folder, unlike the
// storage type None, which keeps nothing.
TEST_F(StorageBackendsTest, FolderSourcesNameTheirFolders) {
  const auto path = [](FolderType type) {
    return FolderSourceFactoryChooser::CreateFactory(type)->Create()->GetPath();
  };
  EXPECT_EQ(path(FolderType::None), engine::Paths::persistentData().string());
  EXPECT_EQ(path(FolderType::EnginePersistentDataPath), engine::Paths::persistentData().string());
  EXPECT_EQ(path(FolderType::AndroidFiles), engine::Paths::androidFiles().string());
  EXPECT_EQ(path(FolderType::AndroidAppDataFolder), engine::Paths::androidData().string());
  EXPECT_EQ(AndroidFolders::AndroidDefaultFolder("getCacheDir").GetPath(),
            engine::Paths::cache().string());
  EXPECT_EQ(AndroidFolders::AndroidExternalFilesFolder("getExternalFilesDir").GetPath(),
            (root() / "external-files").string());
  // Counted after the calls that went through the bridge, so a reference held back by one of the
  // folder sources would show here.
  EXPECT_EQ(bridge().liveObjects(), 0) << "every Android object is released";
}

TEST_F(StorageBackendsTest, AndroidFailuresReachTheCaller) {
  // The error must not be swallowed or turned into a missing file, since a caller would take that
  // for a new player. Once the bridge recovers, the same default store works again, so no failure
  // is remembered.
  bridge().SetFailure("no current activity");
  EXPECT_THROW(ZarnStorage::defaultStorage().Exists("MainData"), engine::AndroidError);
  EXPECT_THROW(AndroidFolders::AndroidAppDataFolder().GetPath(), engine::AndroidError);
  bridge().SetFailure(std::nullopt);
  EXPECT_NO_THROW(ZarnStorage::defaultStorage().Exists("MainData"));
}

TEST_F(StorageBackendsTest, DefaultStoreIsTheApplicationFilesFolderUntilOverridden) {
  ZarnStorage::defaultStorage().Write("MainData", "file");
  EXPECT_EQ(FileBytes(filesFolder() / "MainData"), "file");
  // Repeated calls must give the same object; callers may then rely on the default store staying
  // put until it is overridden.
  EXPECT_EQ(&ZarnStorage::defaultStorage(), &ZarnStorage::defaultStorage());

  PrefsStorageConfigurator configurator;
  // Awake() makes the preferences the default store. Nothing is carried over, so the record
  // written before it is still on disk but no longer found through the default store.
  configurator.Awake();
  EXPECT_FALSE(ZarnStorage::defaultStorage().Exists("MainData"))
      << "the file store is no longer seen";
  ZarnStorage::defaultStorage().Write("MainData", "prefs");
  EXPECT_EQ(engine::PlayerPreferences::Current().GetString("MainData"), "prefs");
  EXPECT_EQ(preferencesStore->saveCount(), 1) << "saved at once";
  EXPECT_EQ(FileBytes(filesFolder() / "MainData"), "file") << "the old store's file stays";
}

}  // namespace
}  // namespace Zarn::Storage
