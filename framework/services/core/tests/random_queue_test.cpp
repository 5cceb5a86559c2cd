#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/services/core/random_queue.h"
#include "random_fixture.h"

namespace Zarn::Core::Collections {
namespace {

using RandomQueueTest = RandomTest;

TEST_F(RandomQueueTest, EachPassYieldsEveryItemOnceAndReshufflesFromThePreviousOrder) {
  // Construction shuffles abc with draws 0, 0, 0 into bca; the second pass shuffles bca with
  // 1, 0, 0 into (swap 1 and 2) bac, then (swap 0 and 1) abc.
  Shared().ScriptInts({0, 0, 0});
  RandomQueue<char> queue(std::string("abc"));
  EXPECT_EQ(Shared().ScriptedRemaining(), 0u);

  std::string taken;
  for (int i = 0; i < 3; ++i) {
    taken += queue.Dequeue();
  }
  EXPECT_EQ(taken, "bca");
  EXPECT_EQ(Shared().ScriptedRemaining(), 0u);  // no reshuffle until the pass is exhausted

  Shared().ScriptInts({1, 0, 0});
  taken.clear();
  for (int i = 0; i < 3; ++i) {
    taken += queue.Dequeue();
  }
  EXPECT_EQ(taken, "abc");
}

TEST_F(RandomQueueTest, EveryPassIsAPermutationOfTheItems) {
  const std::vector<int> items{4, 8, 15, 16, 23, 42};
  RandomQueue<int> queue(items);
  for (int pass = 0; pass < 20; ++pass) {
    std::vector<int> taken;
    for (std::size_t i = 0; i < items.size(); ++i) {
      taken.push_back(queue.Dequeue());
    }
    std::sort(taken.begin(), taken.end());
    EXPECT_EQ(taken, items) << "pass " << pass;
  }
}

TEST_F(RandomQueueTest, EmptyQueueGivesTheDefaultForEverAndNeverDraws) {
  RandomQueue<std::string> queue(std::vector<std::string>{});
  Shared().ScriptInts({0});
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(queue.Dequeue(), "");
  }
  EXPECT_EQ(Shared().ScriptedRemaining(), 1u);
}

}  // namespace
}  // namespace Zarn::Core::Collections
