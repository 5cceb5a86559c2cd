/*
 * Checks shuffling, random picks and nearest search on many kinds of container by controlling the
 * random draws. Shuffles take their draws from the shared stream and single picks from the global
 * one. Scripted values fix what the draws return, and the count of those remaining shows how many
 * were used, so an extra draw fails even when the order comes out right.
 */
#include <array>
#include <cmath>
#include <limits>
#include <list>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/services/core/list_extension.h"
#include "random_fixture.h"

namespace Zarn::Core::Collections {
namespace {

using ListExtensionTest = RandomTest;

TEST_F(ListExtensionTest, ShuffleDrawsOncePerElementFromTheSharedStreamWithShrinkingBounds) {
  // The same seed in a private stream tells which values bounds 4, 3, 2, 1 give.
  Shared().Seed(77);
  engine::RandomStream replay(77);
  std::vector<int> expected{0, 1, 2, 3};
  for (int n = 4; n > 0; --n) {
    // The index drawn from [0, n) is swapped with n - 1, so the finished part grows from the end
    // and is not touched again.
    std::swap(expected[replay.Next(n)], expected[n - 1]);
  }

  std::vector<int> list{0, 1, 2, 3};
  // Draws from a copy, because reading the next value from the global stream itself would advance
  // it and spoil the comparison below.
  const auto globalBefore = engine::RandomStream(Global()).NextUInt();
  ListExtension::Shuffle(list);

  EXPECT_EQ(list, expected);
  EXPECT_EQ(Shared().NextUInt(), replay.NextUInt());  // exactly four draws
  EXPECT_EQ(engine::RandomStream(Global()).NextUInt(),
            globalBefore);  // the global stream untouched
}

TEST_F(ListExtensionTest, ShuffleSwapsTheDrawnIndexWithTheLastUnshuffledOne) {
  struct Case {
    std::vector<int> draws;
    std::string expected;
  };
  // In the last row, draw 1 swaps b and c to give acb, draw 0 then swaps a and c to give cab, and
  // the final 0 swaps c with itself.
  const Case cases[] = {
      {{0, 0, 0}, "bca"},  // k = 0 each time: a to the end, then b, then c with itself
      {{2, 1, 0}, "abc"},  // every element swapped with itself
      {{1, 0, 0}, "cab"},
  };
  for (const Case& c : cases) {
    Shared().ScriptInts(c.draws);  // a draw outside [0, n) would throw
    std::string list = "abc";
    ListExtension::Shuffle(list);
    EXPECT_EQ(list, c.expected);
    EXPECT_EQ(Shared().ScriptedRemaining(), 0u);
  }
}

TEST_F(ListExtensionTest, ShuffleOfEmptyDrawsNothingAndOfOneDrawsOnce) {
  Shared().ScriptInts({0});
  std::vector<int> empty;
  ListExtension::Shuffle(empty);
  EXPECT_EQ(Shared().ScriptedRemaining(), 1u);

  // A single element still costs a draw with bound 1. Skipping it would leave the order alone but
  // shift every later value of a seeded stream.
  std::array<int, 1> one{9};
  ListExtension::Shuffle(one);
  EXPECT_EQ(Shared().ScriptedRemaining(), 0u);
  EXPECT_EQ(one[0], 9);
}

TEST_F(ListExtensionTest, ShuffleElementsShufflesACopy) {
  // Set elements cannot be swapped in place, so the result is a vector. Draws of 0 turn 1, 2, 3
  // into 2, 3, 1, just as they turn abc into bca.
  const std::set<int> source{1, 2, 3};
  Shared().ScriptInts({0, 0, 0});
  EXPECT_EQ(ListExtension::ShuffleElements(source), (std::vector<int>{2, 3, 1}));
  EXPECT_EQ(source, (std::set<int>{1, 2, 3}));
}

TEST_F(ListExtensionTest, GetRandomPicksTheGlobalDrawForEveryKindOfSequence) {
  Global().ScriptInts({2, 2, 1});
  const int array[] = {10, 20, 30};
  const std::vector<std::string> list{"a", "b", "c"};
  // A std::list has no indexing, so the pick has to walk to the drawn position.
  const std::list<char> sequence{'x', 'y', 'z'};

  EXPECT_EQ(ListExtension::GetRandom(array), 30);
  EXPECT_EQ(ListExtension::GetRandom(list), "c");
  EXPECT_EQ(ListExtension::GetRandom(sequence), 'y');
  EXPECT_EQ(Global().ScriptedRemaining(), 0u);
}

TEST_F(ListExtensionTest, GetRandomOfEmptyGivesTheDefaultWithoutDrawing) {
  // This value is there to be left over: an empty sequence must return its default before any
  // draw.
  Global().ScriptInts({0});
  EXPECT_EQ(ListExtension::GetRandom(std::vector<int>{}), 0);
  EXPECT_EQ(ListExtension::GetRandom(std::array<const char*, 0>{}), nullptr);
  EXPECT_EQ(ListExtension::GetRandom(std::list<std::string>{}), "");
  EXPECT_EQ(Global().ScriptedRemaining(), 1u);
}

TEST_F(ListExtensionTest, RemoveRandomTakesTheDrawnElementOut) {
  std::vector<std::string> list{"a", "b", "c"};
  Global().ScriptInts({1});
  EXPECT_EQ(ListExtension::RemoveRandom(list), "b");
  EXPECT_EQ(list, (std::vector<std::string>{"a", "c"}));

  std::vector<int> one{5};
  // No scripted value is left, but with one element the only index that can be drawn is 0.
  EXPECT_EQ(ListExtension::RemoveRandom(one), 5);
  EXPECT_TRUE(one.empty());
  EXPECT_EQ(ListExtension::RemoveRandom(one), 0);
}

TEST(ListExtensionNearestTest, FirstSmallestFiniteDistanceWinsAndEachIsAskedOnce) {
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  constexpr float inf = std::numeric_limits<float>::infinity();
  constexpr float largest = std::numeric_limits<float>::max();
  struct Case {
    std::vector<float> distances;
    int expected;  // 1-based position, 0 for none
  };
  // A distance must be strictly below the best so far, so the first of the two 2s wins. The
  // largest float does not win either, which fits a search that starts from that value. NaN fails
  // every comparison and is passed over wherever it stands.
  const Case cases[] = {
      {{5, 2, 2, 7}, 2}, {{}, 0}, {{nan, nan}, 0}, {{inf, largest}, 0}, {{nan, 3, -1}, 3},
  };
  for (const Case& c : cases) {
    std::vector<int> positions;
    for (int i = 1; i <= static_cast<int>(c.distances.size()); ++i) {
      // Positions start at 1 so that 0, the default int, can only mean that nothing was found.
      positions.push_back(i);
    }
    int asked = 0;
    const int nearest = ListExtension::Nearest(positions, [&](int position) {
      ++asked;
      return c.distances[static_cast<std::size_t>(position - 1)];
    });
    EXPECT_EQ(nearest, c.expected);
    EXPECT_EQ(asked, static_cast<int>(c.distances.size()));
  }
}

}  // namespace
}  // namespace Zarn::Core::Collections
