/*
 * Checks language tables from file to translated text. Table() writes a languages file and a terms
 * file under the data root, loads them through LanguageTable::Load and registers the result with
 * Localization, whose static calls then answer for the current language. Other tests feed text
 * straight to LanguageTableReader or open content folders, which install and replace a table of
 * their own. Localization is shared state, so a table has to be registered before a language can
 * be set or a term translated.
 */
#include "engine/localization/localization.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/event/delegate.h"
#include "engine/core/object_store.h"
#include "engine/graphics/material.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/texture2d.h"
#include "engine/localization/language_table.h"
#include "engine/localization/language_table_reader.h"
#include "engine/testing/content_folder.h"
#include "engine/testing/test_engine.h"
#include "engine/text/utf8.h"

namespace engine {
namespace {

class LocalizationTest : public testing::TestEngine {
 protected:
  // Binary mode keeps the byte order mark and the mixed line ends exactly as the test spells them.
  // The stream is a temporary that closes at the end of its statement, so the file is complete
  // before anything loads it.
  void Write(const std::filesystem::path& path, std::string_view text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  // English, Russian and Arabic, with a few terms.
  LanguageTable& Table() {
    const std::filesystem::path folder = dataRoot() / "localization";
    Write(folder / "languages.json", R"({"languages": [
      {"name": "English", "code": "en"}, {"name": "Русский", "code": "ru"},
      {"name": "العربية", "code": "ar"}]})");
    // One file holds the awkward cases together: a byte order mark, CRLF and LF line ends, doubled
    // quotes, a comma and line breaks inside quotes, a blank line, and rows shorter than the
    // header. The header and the blank line add no term, which leaves five.
    Write(folder / "terms.csv",
          "\xEF\xBB\xBFKey,en,ru,ar\r\n"
          "hello,Hello,Привет,مرحبا 12\r\n"
          "quote,\"She said \"\"hi\"\", then left\",,\n"
          "two_lines,\"first\nsecond\",\"первая\nвторая\"\n"
          "\n"
          "english_only,Only here\n"
          "flag,flag_en,flag_ru\n");
    std::unique_ptr<LanguageTable> loaded = LanguageTable::Load(folder);
    EXPECT_NE(loaded, nullptr);
    // The store takes ownership here, so from now on the table is reached through the returned
    // reference and not through the emptied pointer.
    LanguageTable& table = static_cast<LanguageTable&>(ObjectStore::Adopt(std::move(loaded)));
    Localization::AddTable(table);
    return table;
  }
};

TEST_F(LocalizationTest, TablesReadTheirLanguagesAndTermsWithEveryCsvQuoting) {
  const LanguageTable& table = Table();
  ASSERT_EQ(table.languages().size(), 3u);
  EXPECT_EQ(table.languages()[1], (LanguageInfo{"Русский", "ru"}));
  EXPECT_EQ(table.termCount(), 5u);
  // Terms come back sorted, not in file order: "hello" is the first row of the file but third
  // here.
  EXPECT_EQ(table.Terms(), (std::vector<std::string_view>{"english_only", "flag", "hello", "quote",
                                                          "two_lines"}));
  // Inside quotes a doubled quote stands for one quote, and the comma belongs to the cell instead
  // of ending it.
  EXPECT_EQ(table.Find("quote", "en"), "She said \"hi\", then left");
  EXPECT_EQ(table.Find("quote", "ru"), std::nullopt) << "an empty cell is no translation";
  EXPECT_EQ(table.Find("two_lines", "ru"), "первая\nвторая");
  EXPECT_EQ(table.Find("english_only", "ar"), std::nullopt) << "a missing cell too";
  EXPECT_EQ(table.Find("hello", "de"), std::nullopt);
}

TEST_F(LocalizationTest, TheLanguageIsSetByNameAndTermsTranslateIntoIt) {
  Table();
  EXPECT_EQ(Localization::currentLanguage(), "English") << "the first one listed";
  EXPECT_EQ(Localization::currentLanguageCode(), "en");
  EXPECT_EQ(Localization::Translate("hello"), "Hello");
  // An unknown term gives nullopt rather than the term itself, so a caller can tell it from a real
  // translation.
  EXPECT_EQ(Localization::Translate("missing"), std::nullopt);

  int localized = 0;
  Localization::onLocalize() += Lambda([&localized] { ++localized; });
  EXPECT_TRUE(Localization::SetLanguage("Русский"));
  EXPECT_EQ(localized, 1);
  EXPECT_EQ(Localization::currentLanguageCode(), "ru");
  EXPECT_EQ(Localization::Translate("hello"), "Привет");
  // True means that the name is listed, not that something changed: the repeated call succeeds
  // while the count stays at 1.
  EXPECT_TRUE(Localization::SetLanguage("Русский"));
  EXPECT_EQ(localized, 1) << "no change, no event";

  // A refused name leaves the language as it was, which the last check of this test confirms after
  // two failures.
  EXPECT_FALSE(Localization::SetLanguage("ru")) << "by name, not code";
  EXPECT_FALSE(Localization::SetLanguage("Klingon"));
  EXPECT_TRUE(logs().Contains(LogLevel::Warning, "no language is named 'Klingon'"));
  EXPECT_EQ(Localization::currentLanguage(), "Русский");
}

TEST_F(LocalizationTest, RightToLeftLanguagesComeFixedForDrawingUnlessAskedNotTo) {
  Table();
  ASSERT_TRUE(Localization::SetLanguage("العربية"));
  // With the first option false the text comes back in logical order, as it stands in the file.
  // The defaults below reorder and shape it for drawing.
  const std::optional<std::string> logical = Localization::Translate("hello", {false, 0, true});
  ASSERT_TRUE(logical.has_value());
  EXPECT_EQ(*logical, "مرحبا 12");
  const std::optional<std::string> fixed = Localization::Translate("hello");
  ASSERT_TRUE(fixed.has_value());
  // The three bytes taken are all ASCII, so the cut cannot split a multi-byte letter.
  EXPECT_EQ(fixed->substr(0, 3), "12 ") << "the number stays in order, on the left";
  // Five letters, one space and two digits make 8 UTF-16 units both before and after shaping.
  EXPECT_EQ(Utf16Length(*fixed), 8u) << "shaped letters replace, one for one";
  // With the last option false the digits are reversed along with the rest of the text, so 12
  // reads 21.
  EXPECT_EQ(Localization::Translate("hello", {true, 0, false})->substr(0, 3), "21 ");

  struct Case {
    std::string_view code;
    bool rightToLeft;
  };
  // Case is ignored and a region after '-' or '_' does not matter, but the language part must
  // match as a whole: "arm" starts with "ar" and is still left to right.
  for (const Case& c : {Case{"ar", true}, Case{"he", true}, Case{"fa", true}, Case{"ur", true},
                        Case{"AR-sa", true}, Case{"he_IL", true}, Case{"en", false},
                        Case{"ru", false}, Case{"", false}, Case{"arm", false}}) {
    EXPECT_EQ(Localization::IsRightToLeft(c.code), c.rightToLeft) << c.code;
  }
}

TEST_F(LocalizationTest, TermsNameTheObjectsOfTheirLanguage) {
  LanguageTable& table = Table();
  // The lookup takes two steps: the term is translated, and the translation is then the name of an
  // object added to the table. In English "flag" gives "flag_en", the texture; in Russian it gives
  // "flag_ru", the material.
  Texture2D& english = ObjectStore::Create<Texture2D>(1, 1);
  english.SetName("flag_en");
  Material& russian = ObjectStore::Create<Material>(*Shader::Find(BuiltinShaders::kSprite));
  russian.SetName("flag_ru");
  table.AddObject(english);
  table.AddObject(russian);
  EXPECT_EQ(Localization::ObjectForTerm<Texture2D>("flag"), &english);
  EXPECT_EQ(Localization::ObjectForTerm<Material>("flag"), nullptr) << "not of that kind";
  Localization::SetLanguage("Русский");
  EXPECT_EQ(Localization::ObjectForTerm<Material>("flag"), &russian);
  // "hello" does have a Russian translation, but no added object bears that name, so the result is
  // null.
  EXPECT_EQ(Localization::ObjectForTerm<Material>("hello"), nullptr);
}

TEST_F(LocalizationTest, TablesThatBreakTheirRulesAreRefusedWhole) {
  // All the term cases below share this table. It has languages for the header to be checked
  // against, but no terms, so a count of 0 after each case shows that the refused file left
  // nothing behind.
  LanguageTable table;
  table.AddLanguage({"English", "en"});
  table.AddLanguage({"Русский", "ru"});
  struct Case {
    std::string_view csv;
    std::string_view reason;
  };
  const Case terms[] = {
      {"", "there is no header row"},
      {"Key,en,de\nhello,Hello,Hallo\n", "'de', which is not one of the languages"},
      {"Key,en,en\n", "repeats 'en'"},
      {"Key,en\nhello,Hello\nhello,Again\n", "line 3: 'hello' repeats a term"},
      {"Key,en\n,Nameless\n", "line 2: the term is empty"},
      {"Key,en\nhello,Hello,extra\n", "line 2: more cells than the header has"},
      {"Key,en\nhello,\"Hello\n", "a quote is never closed"},
      {"Key,en\nhello,\"Hello\"x\n", "text after a closing quote"},
  };
  for (const Case& c : terms) {
    // Without clearing, a message from an earlier case could satisfy the checks of this one.
    logs().Clear();
    EXPECT_FALSE(LanguageTableReader::ReadTerms(c.csv, "terms.csv", table)) << c.reason;
    EXPECT_TRUE(logs().Contains(LogLevel::Error, "Terms file terms.csv")) << c.reason;
    EXPECT_TRUE(logs().Contains(LogLevel::Error, c.reason)) << c.reason;
    EXPECT_EQ(table.termCount(), 0u) << "nothing of a refused file is kept";
  }
  // The first member holds JSON text here. Array positions in the messages count from 0, so the
  // second language is languages[1].
  const Case languages[] = {
      {"", "is not JSON"},
      {"[]", "the file is not an object"},
      {R"({"langs": []})", "langs: is not a known key"},
      {R"({"languages": [{"name": "English"}]})", "languages[0].code: is not a language code"},
      {R"({"languages": [{"name": "E", "code": "e n"}]})", "is not a language code"},
      {R"({"languages": [{"name": "", "code": "en"}]})", "languages[0].name: is missing"},
      {R"({"languages": [{"name": "A", "code": "en"}, {"name": "B", "code": "en"}]})",
       "languages[1].code: repeats a language"},
      {R"({"languages": [{"name": "A", "code": "a", "flag": 1}]})", "flag: is not a known key"},
  };
  for (const Case& c : languages) {
    logs().Clear();
    EXPECT_FALSE(LanguageTableReader::ParseLanguages(c.csv, "languages.json")) << c.reason;
    EXPECT_TRUE(logs().Contains(LogLevel::Error, c.reason)) << c.reason;
  }
  // One byte more than the limit is the smallest size that exceeds it.
  EXPECT_FALSE(LanguageTableReader::ReadTerms(
      std::string(LanguageTableReader::kMaxTermsBytes + 1, 'x'), "terms.csv", table));
  EXPECT_EQ(LanguageTable::Load(dataRoot() / "nowhere"), nullptr);
  EXPECT_TRUE(logs().Contains(LogLevel::Error, "cannot be read"));
}

TEST_F(LocalizationTest, AContentFolderBringsItsLanguageTableInPlaceOfThePreviousFolders) {
  testing::ContentFolder first;
  first.File("localization/languages.json",
             R"({"languages": [{"name": "English", "code": "en"}, {"name": "Русский", "code": "ru"}]})")
      .File("localization/terms.csv", "Key,en,ru\nhello,Hello,Привет\n");
  ASSERT_TRUE(first.Open());
  ASSERT_NE(Localization::contentTable(), nullptr);
  EXPECT_EQ(Localization::languages(),
            (std::vector<LanguageInfo>{{"English", "en"}, {"Русский", "ru"}}));
  EXPECT_TRUE(Localization::SetLanguage("Русский"));
  EXPECT_EQ(Localization::Translate("hello"), "Привет");
  // A Ref does not keep its table alive and tests false once the table is destroyed, which a plain
  // pointer could not show. The cast is needed because contentTable() gives a pointer to const.
  const Ref<LanguageTable> firstTable(const_cast<LanguageTable*>(Localization::contentTable()));

  testing::ContentFolder second;
  second.File("localization/languages.json", R"({"languages": [{"name": "Español", "code": "es"}]})")
      .File("localization/terms.csv", "Key,es\nhello,Hola\n");
  // The first folder object is still in scope, so it is opening the second one that replaces the
  // table, not the end of the first.
  ASSERT_TRUE(second.Open());
  EXPECT_FALSE(firstTable) << "the previous folder's table is gone";
  // The new list replaces the old one and is not merged with it. Russian was current but is not
  // listed any more, so the language falls back to the first one listed, Spanish.
  EXPECT_EQ(Localization::languages(), (std::vector<LanguageInfo>{{"Español", "es"}}));
  EXPECT_EQ(Localization::currentLanguageCode(), "es") << "the set language is no longer listed";
  EXPECT_EQ(Localization::Translate("hello"), "Hola");

  // A folder without localization files is valid: it opens, logs no error and leaves no content
  // table and no languages.
  testing::ContentFolder none;
  ASSERT_TRUE(none.Open());
  EXPECT_EQ(Localization::contentTable(), nullptr);
  EXPECT_TRUE(Localization::languages().empty());
  EXPECT_FALSE(logs().Contains(LogLevel::Error, ""));

  testing::ContentFolder broken;
  broken.File("localization/languages.json", R"({"languages": [{"name": "English"}]})")
      .File("localization/terms.csv", "Key,en\n");
  broken.Open();
  // A refused languages file leaves no table at all, so there is no first language to fall back to
  // and the current name is empty.
  EXPECT_EQ(Localization::contentTable(), nullptr);
  EXPECT_TRUE(logs().Contains(LogLevel::Error, "languages[0].code: is not a language code"));
  EXPECT_EQ(Localization::currentLanguage(), "");
}

}  // namespace
}  // namespace engine
