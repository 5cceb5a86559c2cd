/*
 * Runs a seeded random mix of creates, moves and destroys on the tree and keeps a plain model
 * beside it: proxies holds the live handles, and boxes the exact box last given for each item. The
 * tree's validity, leaf count and height are checked after the last round, then random queries are
 * compared with a scan.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "../src/dynamic_tree2d.h"

namespace engine::detail {
namespace {

// Random inserts, moves and removals keep the tree balanced and valid, and a query returns exactly
// the leaves a scan of every box returns.
TEST(DynamicTree2Test, StaysValidAndAnswersLikeAScan) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> coordinate(-50, 50);
  std::uniform_real_distribution<float> extent(0.1f, 4);
  auto randomBox = [&] {
    const Vec2 center(coordinate(random), coordinate(random));
    const Vec2 half(extent(random), extent(random));
    return Aabb2{center - half, center + half};
  };
  DynamicTree2 tree;
  std::vector<int> proxies;
  std::vector<Aabb2> boxes;  // by item
  for (int round = 0; round < 3000; ++round) {
    const int action = static_cast<int>(random() % 4);
    // Two of the four actions create and one destroys, so about 3000 / 4 = 750 leaves remain. With
    // no proxies there is nothing to move or destroy, so the round creates.
    if (action < 2 || proxies.empty()) {
      boxes.push_back(randomBox());
      // The item is the index of its box. Entries are never erased from boxes, so that index stays
      // right after other proxies go.
      proxies.push_back(tree.Create(boxes.back(), static_cast<std::uint32_t>(boxes.size() - 1)));
    } else if (action == 2) {
      const std::size_t i = random() % proxies.size();
      const std::uint32_t item = tree.item(proxies[i]);
      boxes[item] = randomBox();
      tree.Move(proxies[i], boxes[item]);
    } else {
      const std::size_t i = random() % proxies.size();
      boxes[tree.item(proxies[i])] = Aabb2{{1e9f, 1e9f}, {1e9f, 1e9f}};  // gone
      tree.Destroy(proxies[i]);
      proxies.erase(proxies.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  ASSERT_TRUE(tree.Valid());
  EXPECT_EQ(tree.leafCount(), proxies.size());
  EXPECT_LE(tree.height(), 2 * 12) << "about log2 of the leaves, with AVL slack";

  for (int query = 0; query < 200; ++query) {
    const Aabb2 box = randomBox();
    std::vector<std::uint32_t> found;
    tree.Query(box, [&](std::uint32_t item) { found.push_back(item); });
    std::vector<std::uint32_t> expected;
    for (const int proxy : proxies) {
      // The scan uses the leaf's stored box, which can be larger than the exact one, because that
      // is what the query tests.
      if (tree.box(proxy).Overlaps(box)) expected.push_back(tree.item(proxy));
    }
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(found, expected);
  }
  // Every box lies inside its leaf's grown box.
  for (const int proxy : proxies) {
    ASSERT_TRUE(tree.box(proxy).Contains(boxes[tree.item(proxy)]));
  }
}

}  // namespace
}  // namespace engine::detail
