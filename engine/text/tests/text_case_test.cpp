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
  EXPECT_EQ(ToUpperInvariant("×÷ 😀 αβ"), "×÷ 😀 αβ");
  EXPECT_EQ(ToUpperInvariant("a\xFFz"), "A\xFFZ");  // invalid bytes are kept
  EXPECT_EQ(ToUpperInvariant(U'ё'), U'Ё');
  EXPECT_EQ(ToLowerInvariant(U'Ӏ'), U'ӏ');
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
