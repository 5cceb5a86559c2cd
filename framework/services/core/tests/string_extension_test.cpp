/*
 * Checks that StringExtension::Truncate measures UTF-8 text in UTF-16 units and rejects a negative
 * length unless the text is empty.
 */
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "framework/services/core/string_extension.h"

namespace Zarn::Core {
namespace {

TEST(StringExtensionTest, TruncateCountsUtf16UnitsAndKeepsCharactersWhole) {
  struct Case {
    std::string text;
    int maxLength;
    std::string expected;
  };
  // With "a" using one unit, a limit of 2 would cut the emoji's pair in half, while 3 fits both.
  // The literals are split before "b" because a hex escape would otherwise swallow it as another
  // digit.
  const Case cases[] = {
      {"abc", 5, "abc"},
      {"abc", 3, "abc"},
      {"abcdef", 2, "ab"},
      {"abc", 0, ""},
      {"", -4, ""},
      {"Привет", 3, "При"},  // two bytes each, one unit each
      {"a\xF0\x9F\x98\x80"
       "b",
       2, "a"},  // the emoji needs two units: left out whole
      {"a\xF0\x9F\x98\x80"
       "b",
       3, "a\xF0\x9F\x98\x80"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StringExtension::Truncate(c.text, c.maxLength), c.expected)
        << c.text << " to " << c.maxLength;
  }
}

TEST(StringExtensionTest, NegativeLengthOnNonEmptyTextThrows) {
  EXPECT_THROW(StringExtension::Truncate("a", -1), std::out_of_range);
}

}  // namespace
}  // namespace Zarn::Core
