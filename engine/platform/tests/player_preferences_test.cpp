/*
 * Exercises typed preferences over two backings: an in-memory store that the test hands over, and
 * the prefs.json file under the fixture's data root. The in-memory cases look straight at the
 * store's text and save count. The file cases save or plant a file, call Restart for a new run,
 * and read the outcome through PlayerPreferences::Current(), so what they see has come back from
 * disk.
 */
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/log/log_capture.h"
#include "engine/platform/file.h"
#include "engine/platform/file_error.h"
#include "engine/platform/player_preferences.h"
#include "platform_test_support.h"

namespace engine {
namespace {

using testing_support::PlatformTest;

class PlayerPreferencesTest : public PlatformTest {};

TEST_F(PlayerPreferencesTest, KeepsTypedValuesInMemoryUntilSaved) {
  auto store = std::make_unique<MemoryPreferencesStore>();
  // Taken before the move, because `store` is null afterwards; the reference is usable as long as
  // `prefs` keeps the store alive.
  MemoryPreferencesStore& memory = *store;
  PlayerPreferences prefs(std::move(store));

  EXPECT_FALSE(prefs.HasKey("MainData"));
  EXPECT_EQ(prefs.GetString("MainData"), "");
  EXPECT_EQ(prefs.GetString("MainData", "fallback"), "fallback");

  prefs.SetString("MainData", "cipher text");
  prefs.SetInt("Level", 7);
  prefs.SetFloat("Volume", 0.1f);
  EXPECT_TRUE(prefs.HasKey("MainData"));
  EXPECT_EQ(prefs.GetString("MainData"), "cipher text");
  EXPECT_EQ(prefs.GetInt("Level"), 7);
  // Compared exactly on purpose: 0.1f has to come back as the very same float.
  EXPECT_EQ(prefs.GetFloat("Volume"), 0.1f);
  EXPECT_EQ(prefs.GetInt("MainData", -1), -1) << "another kind reads as the fallback";
  EXPECT_EQ(prefs.GetString("Level"), "");
  EXPECT_EQ(memory.saveCount(), 0) << "nothing is written before Save";

  prefs.SetInt("Level", 8);  // a key changes kind or value in place
  prefs.SetString("Volume", "loud");
  prefs.DeleteKey("MainData");
  prefs.DeleteKey("Unknown");
  EXPECT_FALSE(prefs.HasKey("MainData"));
  prefs.Save();
  EXPECT_EQ(memory.saveCount(), 1);

  // Seeding a second store with the saved text makes these reads test the written form, not values
  // still in memory.
  PlayerPreferences reloaded(std::make_unique<MemoryPreferencesStore>(*memory.text()));
  EXPECT_EQ(reloaded.GetInt("Level"), 8);
  EXPECT_EQ(reloaded.GetString("Volume"), "loud");
  EXPECT_FALSE(reloaded.HasKey("MainData"));

  reloaded.DeleteAll();
  EXPECT_FALSE(reloaded.HasKey("Level"));
}

TEST_F(PlayerPreferencesTest, TheEnginePreferencesLiveInPrefsJsonUnderTheDataRoot) {
  // Non-ASCII text and a third, which has no finite decimal form, show that the file keeps the
  // UTF-8 bytes and enough digits to restore the exact float.
  PlayerPreferences::Current().SetString("SettingsData", "Привет");
  PlayerPreferences::Current().SetFloat("Volume", 1.0f / 3.0f);
  PlayerPreferences::Current().Save();
  ASSERT_TRUE(File::Exists(root() / "prefs.json"));

  Restart();  // a new run
  EXPECT_EQ(PlayerPreferences::Current().GetString("SettingsData"), "Привет");
  EXPECT_EQ(PlayerPreferences::Current().GetFloat("Volume"), 1.0f / 3.0f);
}

TEST_F(PlayerPreferencesTest, DamagedPreferencesStartEmptyWithAWarningThatQuotesNothing) {
  // An object without its closing brace, valid JSON whose root is an array, and a good entry `a`
  // beside an int entry holding text. The last shows that one bad entry discards the good ones
  // too.
  for (const char* text :
       {"{\"a\":{\"type\":\"string\",\"value\":\"secret\"}", "[1]",
        R"({"a":{"type":"string","value":"secret"},"b":{"type":"int","value":"x"}})"}) {
    SCOPED_TRACE(text);
    LogCapture log;
    PlayerPreferences prefs(std::make_unique<MemoryPreferencesStore>(text));
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "secret"));
  }
}

TEST_F(PlayerPreferencesTest, DamagedOrOversizedPreferencesAreKeptAsideBeforeTheNextSave) {
  const std::filesystem::path prefs = root() / "prefs.json";
  const std::string damaged = R"({"MainData":{"type":"string","value":"cipher)";
  // One byte over the limit, so the smallest size that has to be refused.
  const std::string oversized(FilePreferencesStore::kMaxBytes + 1, ' ');
  File::WriteAllText(prefs, damaged);
  {
    LogCapture log;
    Restart();
    EXPECT_FALSE(PlayerPreferences::Current().HasKey("MainData"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "kept as prefs.json.unreadable"));
  }
  // This save creates a new prefs.json, so the damaged text must already have moved to its other
  // name.
  PlayerPreferences::Current().SetInt("Level", 1);
  PlayerPreferences::Current().Save();
  EXPECT_EQ(File::ReadAllText(root() / "prefs.json.unreadable"), damaged)
      << "the save did not replace the damaged text";

  // The name ending in .unreadable is taken by now, so the second file gets the suffix .1 and the
  // first one kept stays as it was.
  File::WriteAllText(prefs, oversized);
  Restart();
  EXPECT_FALSE(PlayerPreferences::Current().HasKey("Level"));
  EXPECT_FALSE(File::Exists(prefs));
  EXPECT_EQ(std::filesystem::file_size(root() / "prefs.json.unreadable.1"), oversized.size());
  EXPECT_EQ(File::ReadAllText(root() / "prefs.json.unreadable"), damaged);
}

TEST_F(PlayerPreferencesTest, PreferencesTooLargeToReadBackAreNotSavedAndTheLastSaveStays) {
  PlayerPreferences::Current().SetString("MainData", "kept");
  PlayerPreferences::Current().Save();
  // The value alone is kMaxBytes long, so the key and the JSON around it push the text over the
  // limit. Save has to throw before it touches the earlier file.
  PlayerPreferences::Current().SetString("MainData",
                                         std::string(FilePreferencesStore::kMaxBytes, 'x'));
  EXPECT_THROW(PlayerPreferences::Current().Save(), FileError);

  Restart();
  EXPECT_EQ(PlayerPreferences::Current().GetString("MainData"), "kept");
}

}  // namespace
}  // namespace engine
