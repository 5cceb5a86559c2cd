/*
 * Pins down how float and integer ranges behave, above all when min is greater than max: the
 * bounds are used as given, not sorted, and each operation has its own defined result. The random
 * methods draw from the global stream, which the tests seed or script to make the results
 * repeatable.
 */
#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "framework/services/core/range_float.h"
#include "framework/services/core/range_integer.h"
#include "random_fixture.h"

namespace Zarn::Core {
namespace {

TEST(RangeFloatTest, LerpClampsTheParameterAndUnLerpDoesNot) {
  const RangeFloat range(2, 4);
  struct Case {
    float t;
    float expected;
  };
  // A parameter of 1.5 is cut to 1 and gives the upper bound 4, while 0.25 gives 2 + 0.25 * 2 =
  // 2.5.
  for (const Case& c : {Case{1.5f, 4}, Case{-1, 2}, Case{0.25f, 2.5f}}) {
    EXPECT_FLOAT_EQ(range.Lerp(c.t), c.expected) << "t " << c.t;
  }
  // (5 - 2) / (4 - 2) = 1.5, left outside 0 to 1.
  EXPECT_FLOAT_EQ(range.UnLerp(5), 1.5f);
  EXPECT_FLOAT_EQ(RangeFloat(4, 2).Lerp(0.25f), 3.5f);  // unordered bounds lerp downwards
  // Equal bounds mean a division by zero: 1 / 0 is infinite here, and 0 / 0 on the next line is
  // NaN.
  EXPECT_FALSE(std::isfinite(RangeFloat(3, 3).UnLerp(4)));
  EXPECT_TRUE(std::isnan(RangeFloat(3, 3).UnLerp(3)));
  EXPECT_FLOAT_EQ(RangeFloat(4, 2).length(), 2);
}

TEST(RangeFloatTest, ClampAndIsInRangeWithOrderedAndUnorderedBounds) {
  struct Case {
    RangeFloat range;
    float value;
    float clamped;
    bool inRange;
  };
  // The order of the tests shows in {4, 2} with value 4: it is not below min, so the comparison
  // with max follows and gives 2.
  const Case cases[] = {
      {{2, 4}, 1, 2, false},
      {{2, 4}, 2, 2, true},
      {{2, 4}, 4, 4, true},
      {{2, 4}, 5, 4, false},
      {{2, 4}, 3, 3, true},
      // min > max: below min gives min, anything else max; never in range.
      {{4, 2}, 3, 4, false},
      {{4, 2}, 1, 4, false},
      {{4, 2}, 5, 2, false},
      {{4, 2}, 4, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "[" << c.range.min << ", " << c.range.max << "] " << c.value);
    EXPECT_EQ(c.range.Clamp(c.value), c.clamped);
    EXPECT_EQ(c.range.IsInRange(c.value), c.inRange);
  }
}

using RangeRandomTest = RandomTest;

TEST_F(RangeRandomTest, RandomDrawsFromTheGlobalStreamWithTheEngineBounds) {
  Global().Seed(5);
  engine::RandomStream replay(5);
  // Each line takes one draw from both streams, so the two must stay in step for the next
  // comparison to hold.
  EXPECT_EQ(RangeFloat(1, 3).Random(), replay.Range(1.0f, 3.0f));
  EXPECT_EQ(RangeFloat(3, 1).Random(), replay.Range(3.0f, 1.0f));

  Global().ScriptInts({2});
  EXPECT_EQ(RangeInteger(0, 3).Random(), 2);
  Global().ScriptInts({3});  // max is excluded: a scripted 3 does not fit [0, 3)
  EXPECT_THROW(RangeInteger(0, 3).Random(), std::out_of_range);
  // Removes whatever the refused draw left behind, so the next script starts with its own value.
  Global().ClearScript();
  Global().ScriptInts({3});
  EXPECT_EQ(RangeInteger(0, 3).RandomInclusive(), 3);
}

TEST_F(RangeRandomTest, IntegerRandomStaysBelowMaxAndInclusiveReachesIt) {
  const RangeInteger range(0, 3);
  bool sawMax = false;
  // With four possible values, 400 draws leave practically no chance of missing 3, and the
  // fixture's fixed seed makes the outcome the same on each run.
  for (int i = 0; i < 400; ++i) {
    EXPECT_LT(range.Random(), 3);
    const int inclusive = range.RandomInclusive();
    EXPECT_LE(inclusive, 3);
    sawMax = sawMax || inclusive == 3;
  }
  EXPECT_TRUE(sawMax);
}

TEST(RangeIntegerTest, LengthClampAndIsInRange) {
  constexpr std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t highest = std::numeric_limits<std::int32_t>::max();
  // The length is the absolute difference, so unordered bounds give 3 and not -3; the next two
  // lines show where 32 bits are too few for it.
  EXPECT_EQ(RangeInteger(5, 2).length(), 3);
  EXPECT_EQ(RangeInteger(lowest, highest).length(), 1);  // the difference wraps to -1
  EXPECT_EQ(RangeInteger(0, lowest).length(), lowest);   // |INT_MIN| wraps to itself

  EXPECT_EQ(RangeInteger(2, 4).Clamp(9), 4);
  EXPECT_EQ(RangeInteger(4, 2).Clamp(3), 4);  // below min wins first
  EXPECT_EQ(RangeInteger(4, 2).Clamp(5), 2);
  EXPECT_TRUE(RangeInteger(2, 4).IsInRange(4));
  // With these bounds a value would have to be at least 4 and at most 2, so none is in range.
  EXPECT_FALSE(RangeInteger(4, 2).IsInRange(3));
}

}  // namespace
}  // namespace Zarn::Core
