/*
 * Checks that new identifiers are distinct and print in the lower-case dashed form, that parsing
 * takes either letter case and reverses printing, that other layouts are refused, and that a
 * default-constructed value is all zeros.
 */
#include "engine/runtime/guid.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <unordered_set>

namespace engine {
namespace {

bool IsCanonical(const std::string& text) {
  if (text.size() != 36) {
    return false;
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Groups of 8, 4, 4, 4 and 12 digits put the dashes at 8, 13, 18 and 23. Upper-case digits
    // fail here, although Parse accepts them.
    const bool dashPosition = i == 8 || i == 13 || i == 18 || i == 23;
    if (dashPosition ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
      return false;
    }
  }
  return true;
}

TEST(GuidTest, NewGuidsAreRandomVersionFourInTheLowerCaseForm) {
  std::unordered_set<Guid> seen;
  for (int i = 0; i < 100; ++i) {
    const Guid guid = Guid::NewGuid();
    const std::string text = guid.ToString();
    ASSERT_TRUE(IsCanonical(text)) << text;
    // Index 14 is the first digit of the third group, which holds the UUID version.
    EXPECT_EQ(text[14], '4');
    EXPECT_FALSE(guid.IsEmpty());
    seen.insert(guid);
  }
  EXPECT_EQ(seen.size(), 100u);
}

TEST(GuidTest, ParseRoundTripsAndAcceptsUpperCase) {
  const Guid guid = Guid::Parse("0f8fad5b-d9cb-469f-a165-70867728950e");
  EXPECT_EQ(guid.ToString(), "0f8fad5b-d9cb-469f-a165-70867728950e");
  EXPECT_EQ(Guid::Parse("0F8FAD5B-D9CB-469F-A165-70867728950E"), guid);
  // Bytes follow the order of the text, with no swapping within groups: the first pair is byte 0,
  // the last is byte 15.
  EXPECT_EQ(guid.bytes()[0], 0x0f);
  EXPECT_EQ(guid.bytes()[15], 0x0e);

  const Guid fresh = Guid::NewGuid();
  EXPECT_EQ(Guid::Parse(fresh.ToString()), fresh);
  EXPECT_NE(fresh, guid);
}

TEST(GuidTest, RejectsAnythingButTheThirtySixCharacterForm) {
  // The texts with x and g have 36 characters, so they pass the length check and must be refused
  // by uuid_parse.
  for (const char* text :
       {"", "0f8fad5b-d9cb-469f-a165-70867728950", "0f8fad5b-d9cb-469f-a165-70867728950e0",
        "{0f8fad5b-d9cb-469f-a165-70867728950e}", "0f8fad5bxd9cb-469f-a165-70867728950e",
        "0f8fad5b-d9cb-469f-a165-70867728950g", "0f8fad5bd9cb469fa16570867728950e"}) {
    EXPECT_FALSE(Guid::TryParse(text).has_value()) << text;
  }
  EXPECT_THROW(Guid::Parse("not a guid"), std::invalid_argument);
}

TEST(GuidTest, EmptyIsAllZeros) {
  EXPECT_EQ(Guid::Empty.ToString(), "00000000-0000-0000-0000-000000000000");
  EXPECT_EQ(Guid(), Guid::Empty);
  EXPECT_TRUE(Guid::Parse("00000000-0000-0000-0000-000000000000").IsEmpty());
}

}  // namespace
}  // namespace engine
