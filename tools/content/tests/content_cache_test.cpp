// Making the content cache of a small content folder: what it holds, that a rebuild speaks again
// only what changed and clears what is gone, and that what cannot be made fails naming it.

#include "tools/content/content_cache.h"

#include <filesystem>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/texture2d.h"
#include "engine/platform/file.h"
#include "engine/testing/content_folder.h"
#include "engine/testing/test_engine.h"
#include "tools/content/speech_synthesizer.h"

namespace tuffin::content {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::UnorderedElementsAre;

// Each test writes a small content folder, builds its cache into a second folder and then reads
// the report, the cached files, or the cache mounted into the engine. Both folders and the
// synthesizer live as long as the test, so a second build finds what the first one left, and that
// is what the rebuild checks rest on. The expected counts come from the content written in SetUp:
// two voice terms in two languages make four lines, and the two pictures make three files' worth
// of drawings.
class ContentCacheTest : public engine::testing::TestEngine {
 protected:
  void SetUp() override {
    TestEngine::SetUp();
    // The address configs/own belongs to the content itself, not to the cache. Its file is never
    // written here, and the builds still succeed.
    content.File("catalog.json",
                 R"({"configs/own": {"file": "own.asset.json", "type": "Config"}})");
    content.File(
        "localization/languages.json",
        R"({"languages": [{"name": "English", "code": "en"}, {"name": "Русский", "code": "ru"}]})");
    // A voice is found by the second part of a term's key: Voice/Lady/Letters/A is spoken by
    // "Lady". A key whose second part is not listed here is an error of the build.
    content.File(
        "localization/voices.json",
        R"({"voices": {"Tuffin": {"variant": "m3", "pitch": 35}, "Lady": {"variant": "f2"}}})");
    // The label takes its text from a term, so this picture is made once per language, as Cat_en
    // and Cat_ru. The pivot is a fraction of the size and becomes pixels when the sprite is
    // loaded.
    content.File("pictures/Cat.picture.json", R"({"size": [64, 48], "background": "#FFF1D6",
      "shapes": [{"shape": "ellipse", "at": [32, 28], "size": [40, 24], "color": "#E0862F"}],
      "label": {"term": "Words/Cat", "size": 12}, "sprite": {"pivot": [0.5, 0], "ppu": 64}})");
    // No label term here, so one picture serves both languages and its address has no language
    // suffix.
    content.File("pictures/letters/A.picture.json",
                 R"({"size": [32, 32], "wrap": "repeat", "filter": "point",
      "shapes": [{"shape": "glyph", "text": "A", "at": [16, 16], "size": 24, "color": "#E53935"}]})");
    Terms("Hello!", "Привет!");
  }

  // Rewrites the whole table, so a test changes a line by calling this again with the new text.
  // The texts go in unquoted: a comma in one would shift the columns after it. `more` is raw rows,
  // each with its own line end.
  void Terms(const std::string& helloEn, const std::string& helloRu, const std::string& more = "") {
    content.File("localization/terms.csv",
                 "Key,en,ru\n"
                 "Voice/Tuffin/Hello," +
                     helloEn + "," + helloRu +
                     "\n"
                     "Voice/Lady/Letters/A,A,А\n"
                     "Words/Cat,CAT,КОШКА\n" +
                     more);
  }

  // Every call works on the same cache folder, so a call after the first is a rebuild.
  CacheReport Build() { return BuildContentCache(content.root(), cache.root(), synthesizer); }

  std::string Read(const std::string& file) {
    return engine::File::ReadAllText(cache.root() / file);
  }

  engine::testing::ContentFolder content;
  engine::testing::ContentFolder cache;  // written by the cache, never opened as content
  SpeechSynthesizer synthesizer;
};

TEST_F(ContentCacheTest, TheCacheHoldsEveryLineAndPictureAndLoadsWhenMounted) {
  const CacheReport report = Build();
  ASSERT_TRUE(report.ok()) << ::testing::PrintToString(report.errors);
  // ElementsAre also checks the order: the report goes by address, Lady before Tuffin, though the
  // table lists Tuffin's line first.
  EXPECT_THAT(report.spoken, ElementsAre("Voice/Lady/Letters/A_en", "Voice/Lady/Letters/A_ru",
                                         "Voice/Tuffin/Hello_en", "Voice/Tuffin/Hello_ru"));
  EXPECT_EQ(report.picturesWritten, 3) << "the cat in two languages, the letter once";
  // Compared as exact text, line end included. The config refers to its sound by the WAV's own
  // address, so both must be in the cache's catalog for the clip to load.
  EXPECT_EQ(
      Read("Voice/Tuffin/Hello_ru.asset.json"),
      R"({"type":"Zarn.Audio.AudioConfig","fields":{"clip":{"$asset":"Voice/Tuffin/Hello_ru.wav"},"volume":1}})"
      "\n");

  ASSERT_TRUE(engine::Assets::OpenContent(content.root()));
  ASSERT_TRUE(engine::Assets::MountContent(cache.root()));
  auto clip = engine::Assets::LoadAssetAsync<engine::AudioClip>("Voice/Tuffin/Hello_ru.wav");
  // The part after '#' picks the sprite inside the picture, and it bears the picture's file name,
  // language included.
  auto cat = engine::Assets::LoadAssetAsync<engine::Sprite>("pictures/Cat_ru#Cat_ru");
  auto letter = engine::Assets::LoadAssetAsync<engine::Texture2D>("pictures/letters/A");
  ASSERT_TRUE(StepUntil([&] { return clip.IsDone() && cat.IsDone() && letter.IsDone(); }));
  ASSERT_EQ(clip.Status(), engine::LoadStatus::Succeeded) << clip.error();
  EXPECT_NE(clip.Result()->samples(), nullptr);
  EXPECT_GT(clip.Result()->length(), 0.3);
  ASSERT_EQ(cat.Status(), engine::LoadStatus::Succeeded) << cat.error();
  EXPECT_EQ(cat.Result()->rect(), engine::Rect(0, 0, 64, 48));
  // The fractions [0.5, 0] of a 64 by 48 picture give (0.5 * 64, 0 * 48) = (32, 0).
  EXPECT_EQ(cat.Result()->pivot(), engine::Vec2(32, 0)) << "the description's pivot, in pixels";
  EXPECT_FLOAT_EQ(cat.Result()->pixelsPerUnit(), 64.0f);
  ASSERT_EQ(letter.Status(), engine::LoadStatus::Succeeded) << letter.error();
  EXPECT_EQ(letter.Result()->GetPixel(0, 0), engine::Color::clear) << "no background: transparent";
  EXPECT_EQ(letter.Result()->wrapMode(), engine::TextureWrapMode::Repeat);
  EXPECT_EQ(letter.Result()->filterMode(), engine::FilterMode::Point);
  engine::Assets::Release(clip);
  engine::Assets::Release(cat);
  engine::Assets::Release(letter);
}

// One cache goes through five builds, each starting from what the one before left: the first, then
// one with nothing changed, a changed text, a changed voice, and a line and a picture taken away.
// The stages depend on their order.
TEST_F(ContentCacheTest, ARebuildSpeaksAgainOnlyTheLineThatChangedAndClearsWhatIsGone) {
  ASSERT_TRUE(Build().ok());
  const std::string untouched = "Voice/Lady/Letters/A_en.wav";
  // Taken before any rebuild, so that a later write of this file would show.
  const auto untouchedTime = std::filesystem::last_write_time(cache.root() / untouched);
  const std::string before = Read(untouched);

  CacheReport again = Build();
  EXPECT_TRUE(again.ok());
  EXPECT_THAT(again.spoken, IsEmpty());
  EXPECT_EQ(again.linesKept, 4);
  EXPECT_EQ(again.picturesWritten, 0);
  EXPECT_EQ(again.picturesKept, 3);

  // Only the English text differs, so of the four lines one is spoken again; the Russian hello
  // stays as it was.
  Terms("Hello there!", "Привет!");
  again = Build();
  EXPECT_THAT(again.spoken, ElementsAre("Voice/Tuffin/Hello_en"));
  // The time tells that the file was not written again; equal bytes alone would not, since
  // speaking the same text could give the same sound.
  EXPECT_EQ(std::filesystem::last_write_time(cache.root() / untouched), untouchedTime);
  EXPECT_EQ(Read(untouched), before);

  // Tuffin's settings are repeated unchanged, so his lines must stay out of the list.
  content.File(
      "localization/voices.json",
      R"({"voices": {"Tuffin": {"variant": "m3", "pitch": 35}, "Lady": {"variant": "f4"}}})");
  again = Build();
  EXPECT_THAT(again.spoken, ElementsAre("Voice/Lady/Letters/A_en", "Voice/Lady/Letters/A_ru"))
      << "a voice's settings speak again every line of that voice";

  // Russian loses its hello, the letter picture goes: their files go with them.
  Terms("Hello there!", "");
  std::filesystem::remove(content.root() / "pictures/letters/A.picture.json");
  again = Build();
  // An empty cell means that the language has no such line. It is not an error, unlike a text with
  // nothing to say in it.
  EXPECT_TRUE(again.ok());
  // The line takes two files with it, its .wav and its .asset.json, which leaves two for the
  // letter picture.
  EXPECT_EQ(again.filesRemoved, 4);
  EXPECT_FALSE(std::filesystem::exists(cache.root() / "Voice/Tuffin/Hello_ru.wav"));
  EXPECT_FALSE(std::filesystem::exists(cache.root() / "pictures/letters")) << "emptied folders go";
  EXPECT_THAT(Read("catalog.json"), Not(HasSubstr("Hello_ru")));
}

TEST_F(ContentCacheTest, WhatCannotBeMadeFailsNamingItAndLeavesNoCatalog) {
  // A good build comes first, so that a catalog is there to be removed; without it the check that
  // none is left would prove nothing.
  ASSERT_TRUE(Build().ok());
  content.File("localization/voices.json",
               R"({"voices": {"Tuffin": {"variant": "m3", "pitch": 35}, "Lady": {"variant": "f2"},
                              "Mute": {"variant": "nosuchvariant"}}})");
  // The Russian cells are empty, so each bad row gives one error, for English only. The last row
  // is good and shows that its neighbours' errors do not stop it.
  Terms("Hello!", "Привет!",
        "Voice/Tuffin/Dots,...,\nVoice/Nobody/Hi,Hi,\nVoice/Mute/Hi,Hi,\nVoice/Tuffin/Extra,x,\n");
  // With a size but no background, shape or label there is nothing to draw.
  content.File("pictures/Bad.picture.json", R"({"size": [8, 8]})");
  content.File("pictures/Odd name.picture.json", R"({"size": [8, 8], "label": {"text": "x"}})");
  content.File("pictures/own.picture.json", R"({"size": [8, 8], "label": {"text": "x"}})");
  // Replaces the catalog from SetUp, so that the content itself now claims the address the picture
  // own.picture.json would get.
  content.File("catalog.json", R"({"pictures/own": {"file": "own.asset.json", "type": "Config"}})");
  content.File("pictures/Dog.picture.json", R"({"size": [8, 8], "label": {"term": "Words/Dog"}})");
  const CacheReport report = Build();
  // Seven faults give exactly seven errors, in whatever order: one failure neither hides the
  // others nor is told twice.
  EXPECT_THAT(
      report.errors,
      UnorderedElementsAre(
          HasSubstr("terms.csv: Voice/Nobody/Hi (en): no voice 'Nobody'"),
          HasSubstr("terms.csv: Voice/Tuffin/Dots (en): the text \"...\" has nothing to say"),
          HasSubstr("terms.csv: Voice/Mute/Hi (en): \"Hi\" cannot be spoken: the synthesizer "
                    "has no voice 'en+nosuchvariant'"),
          HasSubstr("pictures/Bad.picture.json: draws nothing"),
          HasSubstr("pictures/Odd name.picture.json: a picture's path is its address"),
          HasSubstr("pictures/own.picture.json: 'pictures/own' is an address of the "
                    "content's own catalog.json already"),
          HasSubstr("pictures/Dog.picture.json: label.term: 'Words/Dog' has no text")));
  EXPECT_FALSE(std::filesystem::exists(cache.root() / "catalog.json"));
  // What could be made is kept: the next build, once mended, speaks nothing it spoke before.
  EXPECT_THAT(report.spoken, ElementsAre("Voice/Tuffin/Extra_en"));
}

}  // namespace
}  // namespace tuffin::content
