// Which terms of a language table are spoken, in which voice, at which address, and what the
// voices file may say.

#include "tools/content/voice_lines.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/localization/language_table.h"
#include "engine/platform/file.h"
#include "engine/testing/test_engine.h"

namespace tuffin::content {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Maps only "en" and gives Lady nothing but a variant, so that the tests can see the fallback for
// a language and the defaults of a voice. A function that returns a value cannot use ASSERT, so a
// failed read is recorded and empty settings are returned.
VoiceSettings Settings() {
  std::string error;
  auto settings = ReadVoiceSettings(R"({"languages": {"en": "en-us"},
    "voices": {"Tuffin": {"variant": "m3", "rate": 150, "pitch": 35, "range": 60},
               "Lady": {"variant": "f2"}}})",
                                    "voices.json", error);
  EXPECT_TRUE(settings) << error;
  return settings.value_or(VoiceSettings{});
}

class VoiceLinesTest : public engine::testing::TestEngine {
 protected:
  void SetUp() override {
    // The base class sets up first; both languages are then in the table before a test sets terms
    // in them.
    TestEngine::SetUp();
    table.AddLanguage({"English", "en"});
    table.AddLanguage({"Русский", "ru"});
  }
  engine::LanguageTable table;
};

TEST_F(VoiceLinesTest, VoiceTermsAreSpokenInEachLanguageThatHasThem) {
  table.SetTerm("Settings/Title", "en", "Settings");
  table.SetTerm("Voice/Tuffin/Greeting/Hello", "en", "Hello!");
  table.SetTerm("Voice/Tuffin/Greeting/Hello", "ru", "Привет!");
  table.SetTerm("Voice/Lady/Letters/C", "en", "C");
  std::vector<std::string> errors;
  const std::vector<VoiceLine> lines = ListVoiceLines(table, Settings(), errors);
  EXPECT_TRUE(errors.empty());
  ASSERT_EQ(lines.size(), 3u) << "not the settings term, and no Russian C";
  // Lines come in the order of their terms, then of their languages, not as they were set: Lady's
  // was set last and is first here. The address is the term, "_" and the language's code.
  EXPECT_EQ(lines[0].address(), "Voice/Lady/Letters/C_en");
  EXPECT_EQ(lines[0].clipAddress(), "Voice/Lady/Letters/C_en.wav");
  // Lady's rate, pitch and range are the defaults 150, 50 and 50, as the settings give only her
  // variant.
  EXPECT_EQ(lines[0].voice, (VoiceParameters{"en-us", "f2", 150, 50, 50}));
  EXPECT_EQ(lines[1].address(), "Voice/Tuffin/Greeting/Hello_en");
  EXPECT_EQ(lines[1].voice, (VoiceParameters{"en-us", "m3", 150, 35, 60}));
  EXPECT_EQ(lines[2].address(), "Voice/Tuffin/Greeting/Hello_ru");
  EXPECT_EQ(lines[2].text, "Привет!");
  EXPECT_EQ(lines[2].voice.language, "ru") << "a code the file does not map is its own language";
}

TEST_F(VoiceLinesTest, LinesThatCannotBeSpokenAreNamedAndLeftOut) {
  // The one good line, which must still be listed although the others are refused.
  table.SetTerm("Voice/Tuffin/Fine", "en", "Fine.");
  table.SetTerm("Voice/Bob/Hello", "en", "Hello");
  table.SetTerm("Voice/Tuffin", "en", "No name");
  // The term becomes part of the clip's address, so a ".." in it is refused, as is the space in
  // the next one.
  table.SetTerm("Voice/Tuffin/../Out", "en", "Climbs");
  table.SetTerm("Voice/Tuffin/Sp ace", "en", "Space");
  table.SetTerm("Voice/Tuffin/Dots", "ru", " ... !? ");
  // One byte over the limit; the message expected below ties that limit to 600.
  table.SetTerm("Voice/Tuffin/Long", "en", std::string(VoiceLine::kMaxTextBytes + 1, 'a'));
  std::vector<std::string> errors;
  const std::vector<VoiceLine> lines = ListVoiceLines(table, Settings(), errors);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].term, "Voice/Tuffin/Fine");
  // ElementsAre wants exactly these errors in this order, sorted by term, so "../Out" comes before
  // the letters. Complaints about a term's form name no language; those about its voice or text
  // do, since the text differs between languages.
  EXPECT_THAT(
      errors,
      ElementsAre(HasSubstr("Voice/Bob/Hello (en): no voice 'Bob' in localization/voices.json"),
                  HasSubstr("Voice/Tuffin: a voice line is \"Voice/<voice>/<name>\""),
                  HasSubstr("Voice/Tuffin/../Out: a voice line is"),
                  HasSubstr("Voice/Tuffin/Dots (ru): the text \" ... !? \" has nothing to say"),
                  HasSubstr("Voice/Tuffin/Long (en): the text is longer than 600 bytes"),
                  HasSubstr("Voice/Tuffin/Sp ace: a voice line is")));
}

TEST(VoiceSettings, TheVoicesFileIsReadStrictly) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Numbers are tried outside their ranges: 10 for a rate from 80, and 100 for a pitch up to 99.
  // The slash in 'T/x' is refused because slashes separate the parts of a voice term, so such a
  // name could not be told from a voice and a line's name.
  for (const Case& c : {
           Case{"[]", "voices.json: expected an object"},
           Case{R"({"voices": {}})", "voices.json: voices: expected an object of voices"},
           Case{R"({"languages": {"en": "en"}})", "voices.json: needs \"voices\""},
           Case{R"({"voices": {"T": {"rate": 10}}})",
                "voices.T.rate: expected a whole number in 80 .. 450"},
           Case{R"({"voices": {"T": {"pitch": 100}}})",
                "voices.T.pitch: expected a whole number in 0 .. 99"},
           Case{R"({"voices": {"T": {"variant": "../../etc"}}})",
                "voices.T.variant: expected a variant's name"},
           Case{R"({"voices": {"T": {"speed": 1}}})", "voices.T: unknown key 'speed'"},
           Case{R"({"voices": {"T/x": {}}})", "voices: 'T/x' is not a voice's name"},
           Case{R"({"voices": {"T": {}}, "languages": {"en": "en/../x"}})",
                "languages.en: expected"},
           Case{R"({"voices": {"T": {}}, "extra": 1})", "voices.json: unknown key 'extra'"},
           Case{"{", "voices.json: not JSON"},
       }) {
    SCOPED_TRACE(c.text);
    // Fresh for each case, so an earlier message cannot pass for this one's.
    std::string error;
    EXPECT_FALSE(ReadVoiceSettings(c.text, "voices.json", error));
    EXPECT_THAT(error, HasSubstr(c.error));
  }
  // A single letter, Latin or not, or a digit is enough to be spoken; spaces and punctuation alone
  // are not.
  EXPECT_TRUE(IsSpeakable("Ы"));
  EXPECT_TRUE(IsSpeakable("7"));
  EXPECT_FALSE(IsSpeakable(" - ... ?!"));
}

TEST(VoiceSettings, EveryFuzzSeedIsAValidVoicesFile) {
  // Without this count an empty folder would pass, as the loop would have nothing to check.
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(TUFFIN_VOICE_SETTINGS_CORPUS)) {
    std::string error;
    EXPECT_TRUE(ReadVoiceSettings(engine::File::ReadAllText(entry.path()),
                                  entry.path().filename().string(), error))
        << error;
    ++seeds;
  }
  EXPECT_GE(seeds, 3);
}

}  // namespace
}  // namespace tuffin::content
