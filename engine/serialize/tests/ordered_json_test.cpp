// The linear ordered parse gives the documents, member order and repeated keys included, and the
// errors nlohmann's own ordered parse gives.
#include "engine/serialize/ordered_json.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

// An object of `count` members "k0".."k<count-1>", then every third key again with a new value.
std::string ObjectWithRepeats(int count) {
  std::string text = "{";
  for (int i = 0; i < count; ++i)
    text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  for (int i = 0; i < count; i += 3)
    text += "\"k" + std::to_string(i) + "\":[" + std::to_string(-i) + "],";
  text.back() = '}';
  return text;
}

TEST(OrderedJsonTest, GivesTheDocumentsOfNlohmannsOrderedParse) {
  const std::vector<std::string> texts{
      "{}",
      "[]",
      "-12",
      "18446744073709551615",
      "1.5e300",
      R"("a \u00e9 text")",
      R"({"z":1,"a":{"y":[true,false,null],"b":"x"},"m":[{"q":1},{}]})",
      R"({"a":1,"b":2,"a":{"c":3}})",  // a repeated key keeps its place, with the last value
      R"({"":1,"":2})",
      ObjectWithRepeats(16),  // just under the size from which keys are hashed
      ObjectWithRepeats(17),
      ObjectWithRepeats(1000),
      "[" + ObjectWithRepeats(40) + "," + ObjectWithRepeats(5) + "]",
      " \n{\"padded\" : [ 1 , 2 ] }\t",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.substr(0, 80));
    const nlohmann::ordered_json expected = nlohmann::ordered_json::parse(text);
    const nlohmann::ordered_json parsed = ParseOrderedJson(text);
    EXPECT_EQ(parsed.dump(), expected.dump());
  }
}

TEST(OrderedJsonTest, TextThatIsNotJsonFailsAtTheSameByte) {
  for (const std::string text : {"", "{", "[1,]", R"({"a" 1})", "1 2", R"({"a":1,})", "nul",
                                 "\"unterminated", R"({"a":[1,{"b":}]})"}) {
    SCOPED_TRACE(text);
    std::size_t expected = 0;
    try {
      const nlohmann::ordered_json taken = nlohmann::ordered_json::parse(text);
      FAIL() << "nlohmann took it: " << taken.dump();
    } catch (const nlohmann::json::parse_error& error) {
      expected = error.byte;
    }
    try {
      const nlohmann::ordered_json taken = ParseOrderedJson(text);
      FAIL() << "expected a parse error: " << taken.dump();
    } catch (const nlohmann::json::parse_error& error) {
      EXPECT_EQ(error.byte, expected);
    }
  }
}

}  // namespace
}  // namespace engine
