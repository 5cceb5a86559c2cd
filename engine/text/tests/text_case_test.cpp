#include "engine/text/text_case.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(InvariantCase, MapsTheWholeRussianAlphabetBothWays) {
  const std::string_view capitals = "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ";
  const std::string_view smalls = "абвгдеёжзийклмнопрстуфхцчшщъыьэюя";
  EXPECT_EQ(ToUpperInvariant(smalls), capitals);
  EXPECT_EQ(ToLowerInvariant(capitals), smalls);
}

TEST(InvariantCase, LatinAndOtherCyrillicLetters) {
  struct Case {
    std::string_view lower;
    std::string_view upper;
  };
  const Case cases[] = {
      {"hello, world 42", "HELLO, WORLD 42"},
      {"àéîõüçñøþ", "ÀÉÎÕÜÇÑØÞ"},
      {"ąćęłńśźżőű", "ĄĆĘŁŃŚŹŻŐŰ"},
      {"їєґўђћџѣ", "ЇЄҐЎЂЋЏѢ"},
      {"ӂӑӛ", "ӁӐӚ"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToUpperInvariant(c.lower), c.upper) << c.lower;
    EXPECT_EQ(ToLowerInvariant(c.upper), c.lower) << c.upper;
  }
}

TEST(InvariantCase, SingleCodePointRulesAndUnchangedText) {
  EXPECT_EQ(ToUpperInvariant("straße"), "STRAßE");  // one code point stays one
  EXPECT_EQ(ToUpperInvariant("ÿ"), "Ÿ");
  EXPECT_EQ(ToLowerInvariant("Ÿ"), "ÿ");
  EXPECT_EQ(ToUpperInvariant("ſ"), "S");
  EXPECT_EQ(ToUpperInvariant("ı"), "ı");  // no Turkish rules in the invariant culture
  EXPECT_EQ(ToLowerInvariant("İ"), "İ");
  EXPECT_EQ(ToUpperInvariant("×÷ 😀 42"), "×÷ 😀 42");  // signs, emoji and digits have no case
  EXPECT_EQ(ToUpperInvariant("a\xFFz"), "A\xFFZ");    // invalid bytes are kept
  EXPECT_EQ(ToUpperInvariant(U'ё'), U'Ё');
  EXPECT_EQ(ToLowerInvariant(U'Ӏ'), U'ӏ');
}

// One row per letter pair, from the scripts the game's languages use: upper-casing the small
// letter gives the capital and lower-casing the capital gives the small letter.
TEST(InvariantCase, PairsLettersOfEveryCasedScript) {
  struct Pair {
    std::string_view small;
    std::string_view capital;
  };
  const Pair pairs[] = {
      // Latin with diacritics (French, German, Polish, Czech, Romanian, Turkish, Vietnamese, ...)
      {"é", "É"},
      {"ñ", "Ñ"},
      {"ü", "Ü"},
      {"ø", "Ø"},
      {"ł", "Ł"},
      {"ž", "Ž"},
      {"ő", "Ő"},
      {"ş", "Ş"},
      {"ğ", "Ğ"},
      {"ț", "Ț"},
      {"ə", "Ə"},
      {"ơ", "Ơ"},
      {"ạ", "Ạ"},
      {"ỹ", "Ỹ"},
      // Cyrillic (Russian, Ukrainian, Serbian, Kazakh, ...)
      {"ж", "Ж"},
      {"ё", "Ё"},
      {"ї", "Ї"},
      {"ґ", "Ґ"},
      {"љ", "Љ"},
      {"ң", "Ң"},
      {"ә", "Ә"},
      // Greek, with and without accents
      {"α", "Α"},
      {"ω", "Ω"},
      {"λ", "Λ"},
      {"ά", "Ά"},
      {"ώ", "Ώ"},
      {"ϊ", "Ϊ"},
      // Armenian
      {"ա", "Ա"},
      {"ֆ", "Ֆ"},
  };
  for (const Pair& pair : pairs) {
    EXPECT_EQ(ToUpperInvariant(pair.small), pair.capital) << pair.small;
    EXPECT_EQ(ToLowerInvariant(pair.capital), pair.small) << pair.capital;
  }
  // Whole words keep their length in code points.
  EXPECT_EQ(ToUpperInvariant("αλφάβητο"), "ΑΛΦΆΒΗΤΟ");
  EXPECT_EQ(ToLowerInvariant("ÇAĞDAŞ"), "çağdaş");
}

// The Turkish i pair under the invariant rules, and the letters whose case forms are not one
// to one: each maps to a single code point or stays.
TEST(InvariantCase, TurkishIAndLettersWithoutASimplePartner) {
  struct Case {
    std::string_view input;
    std::string_view upper;
    std::string_view lower;
  };
  const Case cases[] = {
      {"i", "I", "i"},  // plain Latin i and I pair with each other
      {"I", "I", "i"},  //
      {"ı", "ı", "ı"},  // dotless small i has no invariant capital
      {"İ", "İ", "İ"},  // dotted capital I has no invariant small letter
      {"ß", "ß", "ß"},  // no single-letter capital (full mapping would give SS)
      {"ς", "Σ", "ς"},  // final sigma upper-cases to sigma
      {"Σ", "Σ", "σ"},  // and sigma lower-cases to the medial form
      {"ǅ", "Ǆ", "ǆ"},  // a title-case digraph
      {"ŉ", "ŉ", "ŉ"},  // n preceded by apostrophe: no simple capital
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToUpperInvariant(c.input), c.upper) << c.input;
    EXPECT_EQ(ToLowerInvariant(c.input), c.lower) << c.input;
  }
}

TEST(AsciiCase, ChangesOnlyAsciiLetters) {
  EXPECT_EQ(ToUpperAscii("héllo Жук"), "HéLLO Жук");
  EXPECT_EQ(ToLowerAscii("HÉLLO"), "hÉllo");
}

TEST(OrdinalComparison, FollowsUtf16CodeUnitOrder) {
  EXPECT_LT(CompareOrdinal("a", "b"), 0);
  EXPECT_GT(CompareOrdinal("b", "a"), 0);
  EXPECT_EQ(CompareOrdinal("abc", "abc"), 0);
  EXPECT_LT(CompareOrdinal("ab", "abc"), 0);
  EXPECT_LT(CompareOrdinal("A", "a"), 0);
  EXPECT_LT(CompareOrdinal("Я", "а"), 0);
  // U+FF61 is above the surrogates that encode U+1F600, unlike in code point order.
  EXPECT_GT(CompareOrdinal("\uFF61", "😀"), 0);
  EXPECT_LT(CompareOrdinal("😀", "😁"), 0);
}

TEST(OrdinalComparison, IgnoringCaseComparesTheUpperCaseForms) {
  EXPECT_TRUE(EqualsOrdinalIgnoreCase("Жук", "жУК"));
  EXPECT_TRUE(EqualsOrdinalIgnoreCase("Hello", "hELLO"));
  EXPECT_FALSE(EqualsOrdinalIgnoreCase("Straße", "STRASSE"));
  EXPECT_FALSE(EqualsOrdinalIgnoreCase("ab", "abc"));
  EXPECT_LT(CompareOrdinalIgnoreCase("apple", "BANANA"), 0);
  EXPECT_EQ(CompareOrdinalIgnoreCase("ёлка", "ЁЛКА"), 0);
}

}  // namespace
}  // namespace engine
