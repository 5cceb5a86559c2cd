/*
 * Tests an interval tree that halves its range down to a given depth. The fixture queries a
 * finished tree and compares the names found, in order, along with counters of nodes and entries.
 * The other tests look at where entries are placed and at the life cycle: an added entry can be
 * found only after Build, and Clear empties the tree.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/services/core/binary_search_float.h"

namespace Zarn::Core::BinarySearch {
namespace {

// Reduces entries to their names so that a whole result, order included, compares with one list.
std::vector<std::string> Names(const std::vector<BinarySearchFloat<std::string>::Entry>& entries) {
  std::vector<std::string> names;
  for (const auto& entry : entries) {
    names.push_back(entry->UserData);
  }
  return names;
}

// Depth 2 over [0, 10]: root, [0, 5] and [5, 10], then [0, 2.5], [2.5, 5], [5, 7.5], [7.5, 10].
class IntervalTreeTest : public ::testing::Test {
 protected:
  IntervalTreeTest() {
    tree.AddEntry({0, 1}, "low");
    tree.AddEntry({9, 10}, "high");
    tree.AddEntry({4, 6}, "middle");
    tree.AddEntry({5, 5}, "on midpoint");
    tree.Build();
  }

  BinarySearchFloat<std::string> tree{2};
  std::vector<BinarySearchFloat<std::string>::Entry> result;
};

TEST_F(IntervalTreeTest, QueriesCountVisitedNodesAndMatchingEntries) {
  struct Case {
    RangeFloat query;
    std::vector<std::string> found;
    int nodes;
    int entries;
  };
  // The node count includes nodes looked at and rejected: for [1, 1] that is the root, both halves
  // and the two quarters of [0, 5], five in all. The entry count covers matches only.
  const Case cases[] = {
      // The root holds "middle" (misses); [0, 5] is entered, [5, 10] visited and pruned below.
      {{1, 1}, {"low"}, 5, 1},
      // Touching ends overlap; a midpoint entry went left, into [2.5, 5].
      {{5, 5}, {"middle", "on midpoint"}, 7, 2},
      {{-3, -2}, {}, 1, 0},
      // Pre-order: the root's own entries before those of the left, then the right subtree.
      {{0, 10}, {"middle", "low", "on midpoint", "high"}, 7, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "query [" << c.query.min << ", " << c.query.max << "]");
    // The same vector goes through every case, so a query must replace earlier contents, not
    // append to them.
    tree.GetEntries(c.query, result);
    EXPECT_EQ(Names(result), c.found);
    EXPECT_EQ(tree.Statistics().nodesIterations, c.nodes);
    EXPECT_EQ(tree.Statistics().entriesIterations, c.entries);
  }
}

TEST(IntervalTreeBuildTest, EntriesSitInTheDeepestNodeThatContainsThemWhole) {
  BinarySearchNode<int> root(2);
  root.SetRange({0, 10});
  root.AddEntry(std::make_shared<const BinarySearchEntry<int>>(RangeFloat{0, 1}, 1));
  root.AddEntry(std::make_shared<const BinarySearchEntry<int>>(RangeFloat{9, 10}, 2));
  root.AddEntry(std::make_shared<const BinarySearchEntry<int>>(RangeFloat{4, 6}, 3));
  root.AddEntry(
      std::make_shared<const BinarySearchEntry<int>>(RangeFloat{-1, 20}, 4));  // root takes all

  ASSERT_EQ(root.Entries().size(), 2u);
  EXPECT_EQ(root.Entries()[0]->UserData, 3);
  EXPECT_EQ(root.Entries()[1]->UserData, 4);
  EXPECT_EQ(root.Left->Left->Range(), (RangeFloat{0, 2.5f}));
  ASSERT_EQ(root.Left->Left->Entries().size(), 1u);
  EXPECT_EQ(root.Left->Left->Entries()[0]->UserData, 1);
  EXPECT_EQ(root.Right->Right->Range(), (RangeFloat{7.5f, 10}));
  ASSERT_EQ(root.Right->Right->Entries().size(), 1u);
  EXPECT_EQ(root.Right->Right->Entries()[0]->UserData, 2);
  // Depth 2 means two levels below the root, so the quarters have no children.
  EXPECT_EQ(root.Left->Left->Left, nullptr);
}

TEST(IntervalTreeBuildTest, NothingIsFoundBeforeBuildOrAfterClear) {
  BinarySearchFloat<int> tree(1);
  // Starts with a null entry to show that a query on an unbuilt tree still empties the vector.
  std::vector<BinarySearchFloat<int>::Entry> result{nullptr};
  const auto entry = tree.AddEntry({2, 3}, 7);
  EXPECT_EQ(entry->UserData, 7);

  tree.GetEntries({0, 10}, result);
  EXPECT_TRUE(result.empty());

  tree.Build();
  tree.GetEntries({0, 10}, result);
  EXPECT_EQ(result.size(), 1u);

  tree.AddEntry({20, 30}, 8);  // not placed until the next Build()
  tree.GetEntries({20, 30}, result);
  EXPECT_TRUE(result.empty());

  tree.Clear();
  tree.Build();
  tree.GetEntries({0, 0}, result);  // every node is back at (0, 0) and empty
  EXPECT_TRUE(result.empty());
  // Depth 1 gives a root and two children; all three touch the query at 0 and are counted.
  EXPECT_EQ(tree.Statistics().nodesIterations, 3);

  tree.AddEntry({5, 6}, 9);  // the hull starts over from the first entry after Clear()
  tree.Build();
  // The hull is now [5, 6], so a query ending at 4.9 stops at the root. Had the old entry 2..3
  // still widened it, the children would be visited too.
  tree.GetEntries({0, 4.9f}, result);
  EXPECT_TRUE(result.empty());
  EXPECT_EQ(tree.Statistics().nodesIterations, 1);
}

}  // namespace
}  // namespace Zarn::Core::BinarySearch
