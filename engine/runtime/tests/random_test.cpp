/*
 * Checks random streams by their rules, not by fixed numbers: bounds, seeding, scripted values and
 * the two process-wide streams. Several tests keep a second stream on the same seed as a
 * reference, and an equal next draw shows that both have advanced equally far. The global and
 * shared streams are static state, so the fixture resets them before and after each test.
 */
#include "engine/runtime/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <stdexcept>
#include <vector>

namespace engine {
namespace {

class RandomTest : public ::testing::Test {
 protected:
  void SetUp() override { Random::ResetForTests(); }
  void TearDown() override { Random::ResetForTests(); }
};

struct IntRange {
  int min;
  int max;
};

TEST_F(RandomTest, IntRangeExcludesTheMaximumAndReachesEveryOtherValue) {
  RandomStream stream(7);
  for (const IntRange range :
       {IntRange{0, 2}, IntRange{-3, 3}, IntRange{10, 11}, IntRange{-5, -1}}) {
    std::set<int> seen;
    // The widest range here has six values, so 2000 draws leave ample room to reach each one. The
    // seed is fixed, so the outcome does not vary from run to run.
    for (int i = 0; i < 2000; ++i) {
      const int value = stream.Range(range.min, range.max);
      ASSERT_GE(value, range.min);
      ASSERT_LT(value, range.max);
      seen.insert(value);
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(range.max - range.min))
        << range.min << ".." << range.max;
  }
}

TEST_F(RandomTest, DegenerateIntRangesReturnTheMinimumWithoutDrawing) {
  RandomStream stream(3);
  RandomStream reference(3);
  EXPECT_EQ(stream.Range(5, 5), 5);
  EXPECT_EQ(stream.Range(5, 2), 5);
  // Had either degenerate call drawn a number, the stream would be ahead of the reference and the
  // two values would differ.
  EXPECT_EQ(stream.NextUInt(), reference.NextUInt());

  // The full int range must not overflow.
  for (int i = 0; i < 100; ++i) {
    stream.Range(INT_MIN, INT_MAX);
  }
}

// Advances `stream` until the next Value() would be exactly `target`; returns whether it found it.
bool AdvanceToValue(RandomStream& stream, std::uint32_t seed, float target) {
  // The probe looks one draw ahead. On a miss the stream steps past that draw, and on a hit it
  // stays put, so the caller's next float draw yields the target. This relies on Value() using up
  // exactly one NextUInt().
  RandomStream probe(seed);
  stream.Seed(seed);
  // Bounds the search at 134,217,728 draws, so a value that never turns up gives false instead of
  // an endless loop.
  for (int i = 0; i < (1 << 27); ++i) {
    if (probe.Value() == target) {
      return true;
    }
    stream.NextUInt();
  }
  return false;
}

TEST_F(RandomTest, FloatRangeAndValueReachBothEndsExactly) {
  RandomStream stream(0);
  ASSERT_TRUE(AdvanceToValue(stream, 11, 1.0f));
  // Unlike the int range, the float range includes its maximum: a draw of 1.0 must give exactly
  // 7.25, and a draw of 0.0 exactly -2.5, with no rounding error at either end.
  EXPECT_EQ(stream.Range(-2.5f, 7.25f), 7.25f);
  ASSERT_TRUE(AdvanceToValue(stream, 11, 0.0f));
  EXPECT_EQ(stream.Range(-2.5f, 7.25f), -2.5f);

  stream.Seed(5);
  for (int i = 0; i < 10000; ++i) {
    const float value = stream.Value();
    ASSERT_GE(value, 0.0f);
    ASSERT_LE(value, 1.0f);
    const float ranged = stream.Range(3.0f, 1.0f);  // inverted bounds mirror the range
    ASSERT_GE(ranged, 1.0f);
    ASSERT_LE(ranged, 3.0f);
  }
  EXPECT_EQ(stream.Range(1.5f, 1.5f), 1.5f);
}

TEST_F(RandomTest, RuntimeStyleDrawsCheckTheirArguments) {
  RandomStream stream(9);
  // Empty ranges return their minimum, as Range does. Negative or inverted bounds differ: Next
  // throws, where Range(5, 2) returned 5.
  EXPECT_EQ(stream.Next(0), 0);
  EXPECT_EQ(stream.Next(4, 4), 4);
  EXPECT_THROW(stream.Next(-1), std::invalid_argument);
  EXPECT_THROW(stream.Next(3, 1), std::invalid_argument);
  for (int i = 0; i < 1000; ++i) {
    const int value = stream.Next(-2, 2);
    ASSERT_GE(value, -2);
    ASSERT_LT(value, 2);
    const double fraction = stream.NextDouble();
    ASSERT_GE(fraction, 0.0);
    ASSERT_LT(fraction, 1.0);
  }
}

std::vector<std::uint32_t> Draws(RandomStream& stream, int count) {
  std::vector<std::uint32_t> values;
  for (int i = 0; i < count; ++i) {
    values.push_back(stream.NextUInt());
  }
  return values;
}

TEST_F(RandomTest, SeedingReproducesSequencesAndStreamsAreIndependent) {
  Random::Seed(1234);
  const auto first = Draws(Random::Global(), 20);
  Random::Seed(1234);
  EXPECT_EQ(Draws(Random::Global(), 20), first);
  Random::Seed(1235);
  EXPECT_NE(Draws(Random::Global(), 20), first);

  // Drawing from the shared generator leaves the engine's sequence untouched.
  Random::Seed(1234);
  // Both generators get the same seed on purpose. If they were one generator, the 50 draws would
  // move Global on and the comparison would fail.
  Random::Shared().Seed(1234);
  Draws(Random::Shared(), 50);
  EXPECT_EQ(Draws(Random::Global(), 20), first);

  // The static shortcuts draw from Global.
  Random::Seed(77);
  // The reference makes the same calls in the same order, so the two stay in step through all
  // three comparisons.
  RandomStream reference(77);
  EXPECT_EQ(Random::Range(0, 1000), reference.Range(0, 1000));
  EXPECT_EQ(Random::Value(), reference.Value());
  EXPECT_EQ(Random::Range(0.0f, 10.0f), reference.Range(0.0f, 10.0f));
}

TEST_F(RandomTest, ScriptedIntsComeFirstThenNormalDrawsResume) {
  RandomStream stream(42);
  RandomStream reference(42);
  // One queue serves Range and both forms of Next, and each call takes the front value: 2 fits [0,
  // 3), 0 fits [0, 5) and 7 fits [5, 9).
  stream.ScriptInts({2, 0, 7});
  EXPECT_EQ(stream.Range(0, 3), 2);
  EXPECT_EQ(stream.Next(5), 0);
  EXPECT_EQ(stream.Next(5, 9), 7);
  EXPECT_EQ(stream.ScriptedRemaining(), 0u);
  // Scripted values did not advance the generator.
  EXPECT_EQ(stream.Range(0, 100), reference.Range(0, 100));

  stream.ScriptInts({3});
  EXPECT_THROW(stream.Range(0, 3), std::out_of_range);  // 3 is the excluded maximum
  // A rejected value stays at the front of the queue, so the wider range [0, 4) can still take the
  // 3.
  EXPECT_EQ(stream.ScriptedRemaining(), 1u);
  EXPECT_EQ(stream.Range(0, 4), 3);
}

TEST_F(RandomTest, ResetForTestsReseedsBothStreamsAndClearsScripts) {
  Random::Global().ScriptInts({1});
  Random::Shared().ScriptInts({1});
  // Moves Global off its test seed, so the reset has to restore the seed as well as clear the
  // scripts.
  Random::Seed(999);
  Random::ResetForTests();

  RandomStream global(Random::kGlobalTestSeed);
  RandomStream shared(Random::kSharedTestSeed);
  EXPECT_EQ(Random::Global().ScriptedRemaining(), 0u);
  EXPECT_EQ(Random::Shared().ScriptedRemaining(), 0u);
  EXPECT_EQ(Draws(Random::Global(), 5), Draws(global, 5));
  EXPECT_EQ(Draws(Random::Shared(), 5), Draws(shared, 5));
}

}  // namespace
}  // namespace engine
