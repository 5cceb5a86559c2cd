// The task and content configurations as content gives them, and their few queries.

#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/content_configs/common_configs.h"
#include "shell/content_configs/task_configs.h"
#include "shell/testing/config_assets_test.h"

namespace TuffinWickley::Configs {
namespace {

using Strings = std::vector<std::string>;

// Copies the span into a vector, because std::span has no equality operator for EXPECT_EQ to use.
Strings Listed(std::span<const std::string> letters) { return {letters.begin(), letters.end()}; }

class ContentConfigsTest : public Shell::testing::ConfigAssetsTest {};

TEST_F(ContentConfigsTest, SimilarLettersAreFoundByTheLetterInTheAskedCase) {
  // The second "O" entry holds a marker text, "second", which would show up in the result if the
  // search went past the first match or merged entries.
  Config("configs/similar", "TuffinWickley.Configs.Common.SimilarLettersConfig", R"({
    "_uppercaseLetters": [{"mainLetter": "O", "similarLetters": ["Q", "C"]},
                          {"mainLetter": "Б", "similarLetters": ["В", "Ь"]},
                          {"mainLetter": "O", "similarLetters": ["second"]}],
    "_lowercaseLetters": [{"mainLetter": "b", "similarLetters": ["d", "p"]},
                          {"mainLetter": "ш", "similarLetters": ["щ"]}]})");
  const auto& similar = Load<Common::SimilarLettersConfig>("configs/similar");
  struct Case {
    const char* letter;
    bool uppercase;
    Strings expected;
  };
  // The cases cross the letter's own case with the case asked for. "o" with uppercase false finds
  // nothing although "O" is listed, because only the small letters are searched, and those are "b"
  // and "ш". An empty letter stays empty after conversion and equals no main letter.
  const Case cases[] = {
      {"o", true, {"Q", "C"}},  // a small letter finds its capital, the first entry wins
      {"O", true, {"Q", "C"}},
      {"б", true, {"В", "Ь"}},  // Cyrillic
      {"B", false, {"d", "p"}},
      {"Ш", false, {"щ"}},
      {"o", false, {}},  // no entry: nothing similar
      {"z", true, {}},
      {"", true, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Listed(similar.GetSimilarLetters(c.letter, c.uppercase)), c.expected)
        << c.letter << (c.uppercase ? " in capitals" : " in small letters");
  }
}

TEST_F(ContentConfigsTest, ASyllableReadsItsLettersInOrderAndTasksKeepTheirFields) {
  Config("sounds/ma", "Zarn.Audio.AudioConfig", R"({"volume": 0.5})");
  Config("letters/m", "TuffinWickley.Configs.Tasks.LetterTaskConfig",
         R"({"langCode": "ru", "letter": "m", "letterSmall": "m", "index": 12})");
  // This letter refers to letters/m, which the syllable below also lists, so the test can check
  // that both lead to one object.
  Config("letters/a", "TuffinWickley.Configs.Tasks.LetterTaskConfig",
         R"({"langCode": "ru", "letter": "a", "letterSmall": "a", "index": 0,
             "similarLettersConfigs": [{"$asset": "letters/m"}]})");
  Config("syllables/ma", "TuffinWickley.Configs.Tasks.SyllableTaskConfig",
         R"({"lettersTaskConfigs": [{"$asset": "letters/m"}, {"$asset": "letters/a"}],
             "sound": {"$asset": "sounds/ma"}})");
  Config("syllables/empty", "TuffinWickley.Configs.Tasks.SyllableTaskConfig", "{}");
  // The sprite, the skeletal data and both scales are left out on purpose, so that their defaults
  // can be checked.
  Config("words/mama", "TuffinWickley.Configs.Tasks.WordTaskConfig",
         R"({"_word": "мама", "_skeletalOffset": [1, -2], "_sound": {"$asset": "sounds/ma"}})");

  const auto& syllable = Load<Tasks::SyllableTaskConfig>("syllables/ma");
  // "m" from the first letter and "a" from the second, in list order.
  EXPECT_EQ(syllable.GetSyllableString(), "ma");
  ASSERT_NE(syllable.Sound(), nullptr);
  EXPECT_FLOAT_EQ(syllable.Sound()->volume, 0.5f);
  EXPECT_EQ(Load<Tasks::SyllableTaskConfig>("syllables/empty").GetSyllableString(), "");
  const Tasks::LetterTaskConfig& a = *syllable.LettersTaskConfigs()[1];
  EXPECT_EQ(a.LangCode(), "ru");
  EXPECT_FALSE(a.IsNumber());
  ASSERT_EQ(a.SimilarLettersConfigs().size(), 1u);
  // Compares pointers, not contents: two references to one asset path must give the same loaded
  // object.
  EXPECT_EQ(a.SimilarLettersConfigs()[0].get(), syllable.LettersTaskConfigs()[0].get());

  const auto& word = Load<Tasks::WordTaskConfig>("words/mama");
  EXPECT_EQ(word.Word(), "мама");
  EXPECT_FLOAT_EQ(word.SpriteScale(), 1.0f) << "the default scales";
  EXPECT_FLOAT_EQ(word.SkeletalScale(), 1.0f);
  // The offset is written as [1, -2], so the second number is y.
  EXPECT_FLOAT_EQ(word.SkeletalOffset().y, -2.0f);
  // The word and the syllable both name sounds/ma and so share one sound object.
  EXPECT_EQ(word.Sound(), syllable.Sound());
  EXPECT_EQ(word.Sprite(), nullptr);

  // Sound() returns a raw pointer, while the constructor takes a Ref, so the sound is wrapped
  // again first.
  engine::Ref<Zarn::Audio::AudioConfig> sound(syllable.Sound());
  // Built directly instead of loaded; the letter list is copied from the loaded syllable, so the
  // joined text must be the same.
  Tasks::SyllableTaskConfig made(sound, syllable.LettersTaskConfigs());
  EXPECT_EQ(made.GetSyllableString(), "ma") << "a syllable made at run time";
}

TEST_F(ContentConfigsTest, SpokenLinesArePickedByKeyOrAtRandom) {
  Config("sounds/yes", "Zarn.Audio.AudioConfig", "{}");
  Config("sounds/no", "Zarn.Audio.AudioConfig", "{}");
  // Keys and values pair by position: "no" is second in m_Keys and gets the second value,
  // sounds/no.
  Config("lines/answers", "TuffinWickley.Configs.Common.AudioConfigDictionary",
         R"({"_soundsDict": {"m_Keys": ["yes", "no"],
                              "m_Values": [{"$asset": "sounds/yes"}, {"$asset": "sounds/no"}]}})");
  Config("lines/both", "TuffinWickley.Configs.Common.AudioConfigCollection",
         R"({"_audioConfigList": [{"$asset": "sounds/yes"}, {"$asset": "sounds/no"}]})");
  Config("lines/none", "TuffinWickley.Configs.Common.AudioConfigCollection", "{}");

  const auto& answers = Load<Common::AudioConfigDictionary>("lines/answers");
  ASSERT_NE(answers.GetAudioConfig("no"), nullptr);
  // An asset's name is the last part of its path, so sounds/no is called "no".
  EXPECT_EQ(answers.GetAudioConfig("no")->name(), "no");
  EXPECT_EQ(answers.GetAudioConfig("maybe"), nullptr);

  const auto& both = Load<Common::AudioConfigCollection>("lines/both");
  EXPECT_EQ(both[1]->name(), "no");
  // With two lines the valid indices are 0 and 1, so 2 is the first one past the end.
  EXPECT_THROW(both[2], std::out_of_range);
  bool saw[2] = {false, false};
  // Enough draws to make a chance failure negligible: with two equally likely lines, 64 draws all
  // give the same one with probability 2 * (1/2)^64, which is 2^-63.
  for (int draw = 0; draw < 64; ++draw) {
    const Zarn::Audio::AudioConfig* line = both.RandomAudioConfig();
    ASSERT_NE(line, nullptr);
    // Slot 0 records the first line, slot 1 the other; both must be set after the loop.
    saw[line == both[0] ? 0 : 1] = true;
  }
  EXPECT_TRUE(saw[0] && saw[1]);
  // An empty collection has nothing to draw from and must give null instead of failing.
  EXPECT_EQ(Load<Common::AudioConfigCollection>("lines/none").RandomAudioConfig(), nullptr);
}

}  // namespace
}  // namespace TuffinWickley::Configs
