/*
 * Checks the UTF-8 helpers on ASCII, Cyrillic, emoji and deliberately broken bytes: counting,
 * cutting, validating, encoding and converting. The same rule returns throughout: a broken byte
 * counts as one character of its own, and the bytes after it are read afresh. The expected strings
 * assume that the compiler stores literals as UTF-8.
 */
#include "engine/text/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(Utf16Length, CountsTwoUnitsAboveTheBasicPlane) {
  struct Case {
    std::string_view text;
    std::size_t units;
  };
  // The last row adds up as two letters, a space, two units for the emoji and the exclamation
  // mark: 6.
  const Case cases[] = {
      {"", 0},           {"abc", 3},  {"Привет", 6},   {"😀", 2}, {"a😀b", 4},
      {"é€", 2},         {"\xFF", 1}, {"\xE2\x82", 2},  // each invalid byte is one unit
      {"Ёж 🦔!", 6},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf16Length(c.text), c.units) << c.text;
}

TEST(TruncateUtf16, NeverSplitsACodePoint) {
  struct Case {
    std::string_view text;
    std::size_t maxUnits;
    std::string_view expected;
  };
  const Case cases[] = {
      {"a😀b", 0, ""},
      {"a😀b", 1, "a"},
      {"a😀b", 2, "a"},  // the emoji needs two units and
                        // only one is left
      {"a😀b", 3, "a😀"},
      {"a😀b", 4, "a😀b"},
      {"a😀b", 100, "a😀b"},
      {"Привет", 3, "При"},
      {"Привет", 6, "Привет"},
      {"", 5, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TruncateUtf16(c.text, c.maxUnits), c.expected) << c.text << " to " << c.maxUnits;
    // Ties the cut to Utf16Length, so both must count units in the same way.
    EXPECT_LE(Utf16Length(TruncateUtf16(c.text, c.maxUnits)), c.maxUnits);
  }
}

TEST(IsValidUtf8, RejectsOverlongSurrogateTruncatedAndOutOfRangeForms) {
  EXPECT_TRUE(IsValidUtf8(""));
  EXPECT_TRUE(IsValidUtf8("ascii"));
  EXPECT_TRUE(IsValidUtf8("Ёжик 😀 €"));
  EXPECT_TRUE(IsValidUtf8("\xF4\x8F\xBF\xBF"));   // U+10FFFF
  EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));          // overlong '/'
  EXPECT_FALSE(IsValidUtf8("\xE0\x80\xAF"));      // overlong '/'
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));      // a surrogate
  EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80"));  // above U+10FFFF
  EXPECT_FALSE(IsValidUtf8("\xE2\x82"));          // cut short
  EXPECT_FALSE(IsValidUtf8("\x80"));              // a lone continuation byte
  // The bad byte comes last, so a check that stops early would miss it.
  EXPECT_FALSE(IsValidUtf8("ok\xFF"));
}

TEST(Utf8Codec, DecodesAndEncodesEveryLength) {
  // These encode to 1, 2, 2, 3, 4 and 4 bytes; U+10FFFF is the highest code point there is.
  for (const char32_t codePoint :
       {U'A', U'\u00E9', U'\u0416', U'\u20AC', U'\U0001F600', U'\U0010FFFF'}) {
    std::string encoded;
    AppendUtf8(encoded, codePoint);
    const Utf8Decoded decoded = DecodeUtf8(encoded, 0);
    EXPECT_TRUE(decoded.valid);
    EXPECT_EQ(decoded.codePoint, codePoint);
    EXPECT_EQ(decoded.length, encoded.size());
  }
  std::string replaced;
  AppendUtf8(replaced, 0xD800);
  EXPECT_EQ(replaced, "\uFFFD");
  // 0xC3 announces a second byte, but '(' cannot be one. A length of 1 leaves the '(' to be read
  // next.
  const Utf8Decoded bad = DecodeUtf8("\xC3(", 0);
  EXPECT_FALSE(bad.valid);
  EXPECT_EQ(bad.length, 1u);
  EXPECT_EQ(bad.codePoint, kReplacementCharacter);
}

TEST(ToAsciiBytes, ReplacesEachNonAsciiCharacterWithOneQuestionMark) {
  const std::vector<std::uint8_t> bytes = ToAsciiBytes("Hi Жук😀\xFF!");
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
            "Hi ?????"
            "!");
  EXPECT_TRUE(ToAsciiBytes("").empty());
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(Utf16Conversion, RoundTripsAndReplacesWhatCannotBeRead) {
  // Only valid text can make the round trip, since broken bytes turn into U+FFFD and are lost.
  for (const std::string_view text : {"", "abc", "Привет", "a😀b", "é€ 🦔"}) {
    const std::u16string units = ToUtf16(text);
    EXPECT_EQ(units.size(), Utf16Length(text)) << text;
    EXPECT_EQ(FromUtf16(units), text);
  }
  EXPECT_EQ(ToUtf16("😀"), u"\U0001F600");
  // The literal is split because 'b' is a hex digit and would otherwise be taken into the \x82
  // escape.
  EXPECT_EQ(ToUtf16("a\xE2\x82"
                    "b"),
            u"a\uFFFD\uFFFDb");                   // one U+FFFD per bad byte
  EXPECT_EQ(FromUtf16(u"x\xD83Dy"), "x\uFFFDy");  // a lone lead surrogate
  EXPECT_EQ(FromUtf16(std::u16string(1, u'\xDE00')), "\uFFFD");
}

}  // namespace
}  // namespace engine
