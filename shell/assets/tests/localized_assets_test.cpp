// Assets chosen by language: a localized reference with "en" standing in, spoken lines by sound
// id mapped through a replacement table, and the stored dictionaries both are made of.

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "assets_fixture.h"
#include "engine/assets/assets.h"
#include "engine/serialize/json_utility.h"
#include "framework/async/promise.h"
#include "shell/assets/localized_asset_reference.h"
#include "shell/assets/localized_audio_config_dictionary.h"
#include "shell/localization/localization_controller.h"
#include "toolkit/audio/audio_config.h"

namespace TuffinWickley::Configs::Common {
namespace {

using Controllers::LocalizationController;
using Controllers::Assets::AssetsController;
using engine::AssetReference;
using Zarn::Audio::AudioConfig;
using Zarn::Core::Asyncs::Promise;

// Tests that need a dictionary asset add it with Config before Start, because Start opens the
// content.
class LocalizedAssetsTest : public Shell::testing::AssetsFixture {
 protected:
  // A reference with the lines of the given codes ("en" -> sounds/hello_en).
  static LocalizedAssetReference Localized(const std::vector<std::string>& codes) {
    LocalizedAssetReference reference;
    for (const std::string& code : codes) {
      // The code serves both as the key and as the end of the address, so a loaded asset's name
      // tells which entry was chosen.
      reference.TryAdd(code, AssetReference(Sound("hello_" + code)));
    }
    return reference;
  }

  // Loads the dictionary asset at `address`, written with the given fields.
  LocalizedAudioConfigDictionary& LoadDictionary(const std::string& address) {
    auto load = engine::Assets::LoadAssetAsync<LocalizedAudioConfigDictionary>(address);
    EXPECT_TRUE(StepUntil([&] { return load.IsDone(); }));
    EXPECT_TRUE(load.Result()) << load.error();
    return *load.Result();
  }

  // Steps frames until the promise completes. It returns nothing because ASSERT macros need a void
  // function, and a timeout leaves this helper only, not the calling test.
  void Finish(const Promise<>& promise) {
    ASSERT_TRUE(StepUntil([&] { return promise.IsCompleted(); }));
  }
};

// The choice runs from the given code, or the current language when that is blank, to the entry
// "en", and then to nothing.
TEST_F(LocalizedAssetsTest, AReferenceLoadsTheCurrentLanguagesAssetOrTheEnglishOne) {
  AssetsController& controller = Start();
  LocalizedAssetReference both = Localized({"en", "ru"});
  Finish(both.LoadAsset(controller));
  ASSERT_NE(both.GetAsset<AudioConfig>(), nullptr);
  EXPECT_EQ(both.GetAsset<AudioConfig>()->name(), "hello_en");

  LocalizationController::SetLanguage("Русский");
  // A code made only of white space counts as none given, so the current Russian picks hello_ru.
  Finish(both.LoadAsset(controller, " \t"));
  EXPECT_EQ(both.GetAsset<AudioConfig>()->name(), "hello_ru") << "blank is the current language";
  // An explicit code wins over the current language, which is still Russian here.
  Finish(both.LoadAsset(controller, "en"));
  EXPECT_EQ(both.GetAsset<AudioConfig>()->name(), "hello_en");

  // Spanish is a known language with the code "ES", but this reference has entries for en and ru
  // only, so en stands in.
  LocalizationController::SetLanguage("Español");
  Finish(both.LoadAsset(controller));
  EXPECT_EQ(both.GetAsset<AudioConfig>()->name(), "hello_en") << "no es entry: the English one";

  // Still in Spanish, a reference with only ru finds no entry. The promise is complete at once and
  // GetAsset gives null, so a caller can wait for it as for any load.
  LocalizedAssetReference russianOnly = Localized({"ru"});
  const Promise<> nothing = russianOnly.LoadAsset(controller);
  EXPECT_TRUE(nothing.IsCompleted()) << "neither the language nor en: nothing to load";
  EXPECT_EQ(russianOnly.GetAsset<AudioConfig>(), nullptr);

  // The reference remembers one asset, the last it loaded: here hello_en. The earlier hello_ru
  // stays with the controller until it is released there.
  both.ReleaseAsset(controller);
  EXPECT_EQ(both.GetAsset<AudioConfig>(), nullptr);
  EXPECT_FALSE(controller.IsAssetLoaded(AssetReference(Sound("hello_en"))));
  EXPECT_TRUE(controller.IsAssetLoaded(AssetReference(Sound("hello_ru"))))
      << "only the last loaded one is the reference's";
}

// A wrong type is treated as a programming error and throws, unlike an asset that is not loaded,
// which gives null.
TEST_F(LocalizedAssetsTest, AnAssetOfAnotherTypeIsAnErrorNamingBothTypes) {
  AssetsController& controller = Start();
  LocalizedAssetReference reference = Localized({"en"});
  Finish(reference.LoadAsset(controller));
  try {
    reference.GetAsset<LocalizedAudioConfigDictionary>();
    // Reached only when GetAsset returns without throwing.
    FAIL() << "no error";
  } catch (const std::logic_error& error) {
    EXPECT_STREQ(error.what(),
                 "LocalizedAssetReference: the asset 'hello_en' is a Zarn.Audio.AudioConfig, not "
                 "a TuffinWickley.Configs.Common.LocalizedAudioConfigDictionary");
  }
}

TEST_F(LocalizedAssetsTest, ALoadOutlivesTheReferenceThatAskedForIt) {
  AssetsController& controller = Start();
  // Declared outside the block so that the promise is still there once the reference is gone.
  Promise<> loading;
  {
    // Destroyed at the end of the block, before any frame has been stepped, so the load must not
    // depend on this object to finish.
    LocalizedAssetReference reference = Localized({"en"});
    loading = reference.LoadAsset(controller);
  }
  Finish(loading);
  EXPECT_TRUE(controller.IsAssetLoaded(AssetReference(Sound("hello_en"))));
}

TEST_F(LocalizedAssetsTest, SpokenLinesFollowTheReplacementTableWithoutFallback) {
  // Keys and values are stored as two lists matched by position. The replacement table sends es to
  // "EN", in mixed case on purpose to test the conversion.
  Config("configs/lines", "TuffinWickley.Configs.Common.LocalizedAudioConfigDictionary", R"({
    "_localizedSoundsDict": {
      "m_Keys": ["hello_en", "bye_en", "hello_ru", "wave"],
      "m_Values": [{"$asset": "sounds/hello_en"}, {"$asset": "sounds/bye_en"},
                   {"$asset": "sounds/hello_ru"}, {"$asset": "sounds/wave"}]},
    "_langCodeReplace": {"m_Keys": ["es"], "m_Values": ["EN"]}})");
  AssetsController& controller = Start();
  LocalizedAudioConfigDictionary& lines = LoadDictionary("configs/lines");
  // Case is ignored on the way in and lowered on the way out: "ES" finds es, whose "EN" comes back
  // as en. "RU" has no replacement and is only lowered.
  EXPECT_EQ(lines.ConvertLangCode("ES"), "en");
  EXPECT_EQ(lines.ConvertLangCode("RU"), "ru");
  EXPECT_EQ(LocalizedAudioConfigDictionary::GetLocalizedId("hello", "ru"), "hello_ru");

  LocalizationController::SetLanguage("Español");
  Finish(lines.LoadAssetsAsync(controller));
  // Without ids, the whole current language is loaded: ES becomes en, which matches hello_en and
  // bye_en out of four keys.
  EXPECT_EQ(controller.loadedAssets().size(), 2u) << "the keys ending with en";
  ASSERT_NE(lines.GetAudioConfig("hello"), nullptr);
  EXPECT_EQ(lines.GetAudioConfig("hello")->name(), "hello_en") << "es reads hello_en";
  // The entry hello_ru exists, but its asset has not been loaded, and GetAudioConfig starts no
  // load itself.
  EXPECT_EQ(lines.GetAudioConfig("hello", "ru"), nullptr) << "not loaded";
  // The id is turned into wave_en before the lookup, so the stored key "wave" is not found by it.
  EXPECT_EQ(lines.GetAudioConfig("wave"), nullptr) << "no such line";

  const std::vector<std::string> ids = {"hello", "wave"};
  // With ids, only the named lines are loaded: hello_ru is found, while wave_ru is missing and
  // logged without stopping the rest. The warning shows the converted code, ru, not the "RU"
  // passed in.
  Finish(lines.LoadAssetsAsync(controller, ids, "RU"));
  EXPECT_EQ(lines.GetAudioConfig("hello", "ru")->name(), "hello_ru");
  EXPECT_TRUE(logs().Contains(engine::LogLevel::Warning, "SoundId: wave not found for langCode = ru"));
  LocalizationController::SetLanguage("Русский");
  // bye_en is loaded at this point, yet bye is looked up as bye_ru alone.
  EXPECT_EQ(lines.GetAudioConfig("bye"), nullptr) << "no fallback to English";

  lines.ReleaseAssets(controller);
  EXPECT_TRUE(controller.loadedAssets().empty());
  // One release covers the lines of both load calls: hello_en, bye_en and hello_ru.
  EXPECT_EQ(Logged("released."), 3u);
}

TEST_F(LocalizedAssetsTest, StoredDictionariesRestoreTheFirstOfEqualKeysAndOnlyWholePairs) {
  // The sounds repeat a key with two different values, and the replacements have three keys for
  // two values, so one asset covers both irregular forms.
  Config("configs/duplicate", "TuffinWickley.Configs.Common.LocalizedAudioConfigDictionary", R"({
    "_localizedSoundsDict": {"m_Keys": ["hello_en", "hello_en"],
      "m_Values": [{"$asset": "sounds/hello_en"}, {"$asset": "sounds/bye_en"}]},
    "_langCodeReplace": {"m_Keys": ["uk", "be", "kk"], "m_Values": ["ru", "ru"]}})");
  Config("configs/keyless", "TuffinWickley.Configs.Common.LocalizedAudioConfigDictionary", R"({
    "_localizedSoundsDict": {"m_Keys": [], "m_Values": [{"$asset": "sounds/wave"}]}})");
  Start();
  LocalizedAudioConfigDictionary& duplicate = LoadDictionary("configs/duplicate");
  ASSERT_EQ(duplicate.localizedSounds().size(), 1u);
  // The address shows which value was kept: the later one would give sounds/bye_en.
  EXPECT_EQ(duplicate.localizedSounds().Find("hello_en")->address(), "sounds/hello_en");
  EXPECT_EQ(duplicate.ConvertLangCode("be"), "ru");
  // Having lost its entry, kk is treated like a code without a replacement and comes back
  // unchanged.
  EXPECT_EQ(duplicate.ConvertLangCode("kk"), "kk") << "a key without a value is left out";
  EXPECT_TRUE(duplicate.localizedSounds().storedKeys().empty()) << "emptied once restored";
  // 3 keys less 2 values leave 1, and the expected text also checks the singular "key".
  EXPECT_TRUE(logs().Contains(engine::LogLevel::Error,
                              "3 stored keys and 2 stored values; 1 key without a partner"));

  // The reverse case: a value without a key is dropped too, and the message names the other side.
  LocalizedAudioConfigDictionary& keyless = LoadDictionary("configs/keyless");
  EXPECT_TRUE(keyless.localizedSounds().empty());
  EXPECT_TRUE(logs().Contains(engine::LogLevel::Error,
                              "0 stored keys and 1 stored values; 1 value without a partner"));
}

TEST_F(LocalizedAssetsTest, DictionaryEntriesKeepTheOrderTheyWereAddedInAndAreStoredSo) {
  SerializedDictionary<std::string, std::string> dictionary;
  // Added out of alphabetical order, so a container that sorts its keys would give alpha, mid,
  // zeta and fail below.
  for (const char* key : {"zeta", "alpha", "mid"}) {
    EXPECT_TRUE(dictionary.TryAdd(key, std::string(key) + "!"));
  }
  // A refused add leaves the stored value as it was.
  EXPECT_FALSE(dictionary.TryAdd("alpha", "again"));
  EXPECT_EQ(*dictionary.Find("alpha"), "alpha!");
  std::vector<std::string> walked;
  for (const auto& [key, value] : dictionary) walked.push_back(key);
  EXPECT_EQ(walked, (std::vector<std::string>{"zeta", "alpha", "mid"}));
  EXPECT_EQ(engine::JsonUtility::ToJson(dictionary),
            R"({"m_Keys":["zeta","alpha","mid"],"m_Values":["zeta!","alpha!","mid!"]})");

  SerializedDictionary<std::string, std::string> restored;
  // Writing and reading back must keep positions as well as pairs, since KeyAt and ValueAt go by
  // index.
  engine::JsonUtility::FromJsonOverwrite(engine::JsonUtility::ToJson(dictionary), restored);
  EXPECT_EQ(restored.entries().size(), 3u);
  EXPECT_EQ(restored.KeyAt(0), "zeta");
  EXPECT_EQ(restored.ValueAt(2), "mid!");
}

}  // namespace
}  // namespace TuffinWickley::Configs::Common
