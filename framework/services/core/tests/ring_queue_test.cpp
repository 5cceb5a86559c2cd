/*
 * Checks that RingQueue hands out its elements endlessly in the order given, starting from a
 * movable position. Each test builds a queue from a container, moves it with Index or Dequeue, and
 * then looks at the next value or position. Index accepts a bad position, which only shows when
 * Dequeue reads from it.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/services/core/ring_queue.h"

namespace Zarn::Core::Collections {
namespace {

std::string Take(RingQueue<char>& queue, int count) {
  std::string taken;
  for (int i = 0; i < count; ++i) {
    taken += queue.Dequeue();
  }
  return taken;
}

TEST(RingQueueTest, YieldsInGivenOrderCyclicallyFromTheIndex) {
  struct Case {
    int startIndex;
    std::string expected;
  };
  // Five takes from three elements force a wrap: from index 2 the reads go 2, 0, 1, 2, 0, which
  // gives "cabca".
  for (const Case& c : {Case{0, "abcab"}, Case{2, "cabca"}}) {
    RingQueue<char> queue(std::vector<char>{'a', 'b', 'c'});
    queue.Index(c.startIndex);
    EXPECT_EQ(Take(queue, 5), c.expected) << "from index " << c.startIndex;
  }
}

TEST(RingQueueTest, KeepsItsPositionAndWrapsTheIndexToZero) {
  RingQueue<char> queue(std::string("ab"));
  EXPECT_EQ(queue.Count(), 2);
  queue.Dequeue();
  EXPECT_EQ(queue.Index(), 1);
  queue.Dequeue();
  EXPECT_EQ(queue.Index(), 0);
}

TEST(RingQueueTest, EmptyGivesTheDefaultAndAnOutOfRangeIndexThrows) {
  RingQueue<int> empty(std::vector<int>{});
  EXPECT_EQ(empty.Dequeue(), 0);
  EXPECT_EQ(empty.Dequeue(), 0);

  RingQueue<int> queue(std::vector<int>{1, 2});
  queue.Index(2);
  EXPECT_THROW(queue.Dequeue(), std::out_of_range);
  queue.Index(-1);
  EXPECT_THROW(queue.Dequeue(), std::out_of_range);
}

}  // namespace
}  // namespace Zarn::Core::Collections
