/*
 * Checks which map lookup helpers insert on a miss and which leave the map alone, on both hashed
 * and ordered maps. The factories count their calls, so a needless call is caught even when the
 * returned value is right.
 */
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include <gtest/gtest.h>

#include "framework/services/core/dictionary_extension.h"

namespace Zarn::Core {
namespace {

using namespace DictionaryExtension;

TEST(DictionaryExtensionTest, GetOrAddCallsTheFactoryOnlyOnAMiss) {
  std::unordered_map<std::string, int> dictionary{{"present", 7}};
  int calls = 0;
  auto factory = [&calls] {
    ++calls;
    return 3;
  };

  EXPECT_EQ(GetOrAdd(dictionary, "present", factory), 7);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(GetOrAdd(dictionary, "absent", factory), 3);
  // This lookup finds the 3 stored by the one before, so the count stays at one.
  EXPECT_EQ(GetOrAdd(dictionary, "absent", factory), 3);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(dictionary.at("absent"), 3);
}

TEST(DictionaryExtensionTest, GetOrAddWithArgumentAndDefaultConstruction) {
  std::map<unsigned, std::shared_ptr<std::string>> palette;
  int calls = 0;
  auto make = [&calls](const std::string& name) {
    ++calls;
    return std::make_shared<std::string>(name);
  };
  auto& entry = GetOrAdd(palette, 0xFF0000FFu, make, std::string("red"));
  EXPECT_EQ(*entry, "red");
  // The key is present, so "other" is never made into a string object and the same pointer comes
  // back.
  EXPECT_EQ(GetOrAdd(palette, 0xFF0000FFu, make, std::string("other")), entry);
  EXPECT_EQ(calls, 1);

  std::map<int, std::string> names;
  GetOrAdd(names, 4) += "four";  // a reference to the stored value
  EXPECT_EQ(names.at(4), "four");
}

TEST(DictionaryExtensionTest, GetOrDefaultNeverStoresAndAddIfNotKeepsTheOldValue) {
  std::map<std::string, int> dictionary{{"a", 1}};
  // Without a fallback, a miss gives a value-initialised int, which is 0.
  EXPECT_EQ(GetOrDefault(dictionary, "missing"), 0);
  EXPECT_EQ(GetOrDefault(dictionary, "missing", -5), -5);
  EXPECT_EQ(GetOrDefault(dictionary, "a", -5), 1);
  // Two of the lookups missed; operator[] would have inserted "missing" and made the size 2.
  EXPECT_EQ(dictionary.size(), 1u);

  AddIfNot(dictionary, "a", 2);
  AddIfNot(dictionary, "b", 2);
  EXPECT_EQ(dictionary.at("a"), 1);
  EXPECT_EQ(dictionary.at("b"), 2);
}

}  // namespace
}  // namespace Zarn::Core
