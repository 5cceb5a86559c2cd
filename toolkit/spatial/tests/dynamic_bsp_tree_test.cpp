/*
 * Exercises the tree from the shape of its partition through placing, moving and removing items to
 * searches with hand-made and real camera frusta. Items are pointers to boxes the tests own and
 * change in place, so a test has to tell the tree after moving one. Placement is read back through
 * the public node list, and the expected boxes follow from halving the root by hand. The last test
 * compares a search with a plain scan over all items.
 */
#include <algorithm>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/screen.h"
#include "engine/math/quat.h"
#include "engine/testing/test_engine.h"
#include "toolkit/spatial/dynamic_bsp_tree.h"

namespace Zarn::Splines::Core::Frustum::Bsp {
namespace {

using engine::Bounds;
using engine::Plane;
using engine::Vec3;

struct Box final : IAabb {
  Bounds box;
  explicit Box(Bounds value) : box(value) {}
  Bounds bounds() const override { return box; }
};

using Tree = DynamicBspTree<Box*>;
using Node = Tree::Node;

// Walks the nodes in pre-order and returns the one that lists the item, or null when none does. On
// the way it checks that the item node's parent link agrees with the list it was found in, as Add
// and Remove must change both together.
template <class TreeType>
const typename TreeType::Node* NodeOf(const TreeType& tree, const auto& item) {
  std::vector<const typename TreeType::Node*> nodes;
  tree.GetAllNodes(nodes);
  for (const auto* node : nodes) {
    for (const auto* itemNode : node->items()) {
      if (itemNode->item() == item) {
        EXPECT_EQ(itemNode->parent(), node);
        return node;
      }
    }
  }
  return nullptr;
}

// The root comes first in pre-order. The pointer holds until SetConfig replaces the partition.
const Node* RootOf(const Tree& tree) {
  std::vector<const Node*> nodes;
  tree.GetAllNodes(nodes);
  return nodes.front();
}

// A frustum that is exactly the box from `min` to `max`.
FrustumWorldPlanes BoxFrustum(Vec3 min, Vec3 max) {
  FrustumWorldPlanes frustum;
  // Each plane is given by a normal pointing into the box and a point on it: `min` lies on the
  // three planes facing the positive directions, `max` on the other three.
  frustum.planes = {Plane(Vec3::right, min), Plane(Vec3::left, max),    Plane(Vec3::up, min),
                    Plane(Vec3::down, max),  Plane(Vec3::forward, min), Plane(Vec3::back, max)};
  return frustum;
}

TEST(DynamicBspTree, TheDefaultPartitionHalvesACubeAcrossZThenYThenX) {
  const Tree tree;
  std::vector<const Node*> nodes;
  tree.GetAllNodes(nodes);
  // Eight halvings give 2^9 - 1 = 511 nodes, of which 2^8 = 256 are leaves.
  ASSERT_EQ(nodes.size(), 511u);
  EXPECT_EQ(nodes.front()->bounds(), Bounds(Vec3::zero, Vec3(1024, 1024, 1024)));

  const int leaves = static_cast<int>(std::count_if(
      nodes.begin(), nodes.end(), [](const Node* node) { return node->childs0() == nullptr; }));
  EXPECT_EQ(leaves, 256);
  for (const Node* node : nodes) {
    EXPECT_EQ(node->childs0() == nullptr, node->childs1() == nullptr);
    if (node->childs0() == nullptr) {
      // The eight levels halve z and y three times each and x twice: 1024 / 8 = 128 and 1024 / 4 =
      // 256.
      EXPECT_EQ(node->bounds().size(), Vec3(256, 128, 128));
    }
  }

  // Down the positive halves: which axis each level halves.
  const int expectedAxes[] = {2, 1, 0, 2, 1, 0, 2, 1};
  const Node* node = nodes.front();
  for (const int axis : expectedAxes) {
    const Node* half = node->childs0();
    ASSERT_NE(half, nullptr);
    Vec3 offset = half->bounds().center - node->bounds().center;
    EXPECT_GT(offset[axis], 0.0f) << "the first half is on the positive side";
    // With the split axis cleared nothing may be left, since the other two coordinates of the
    // centre do not move.
    offset[axis] = 0;
    EXPECT_EQ(offset, Vec3::zero);
    // The halves' centres mirror each other about the parent's centre, so the second is twice the
    // parent's minus the first.
    EXPECT_EQ(node->childs1()->bounds().center,
              node->bounds().center * 2.0f - half->bounds().center);
    node = half;
  }
  EXPECT_EQ(node->childs0(), nullptr);
}

TEST(DynamicBspTree, ItemsGoToTheDeepestNodeWhoseBoxHoldsThem) {
  struct Case {
    const char* name;
    Bounds item;
    Bounds node;
  };
  const Bounds root(Vec3::zero, Vec3(1024, 1024, 1024));
  // The box around z = 128 spans 127 to 129. Six halvings lead to the cube from 0 to 256, and the
  // next one cuts it at z = 128, so neither half holds the box and it stays in the cube. A box the
  // root itself cannot hold fits no half either, and the descent ends where it began, at the root.
  const Case cases[] = {
      {"straddles the first split", Bounds(Vec3(10, 10, 0), Vec3(2, 2, 2)), root},
      {"inside a leaf", Bounds(Vec3(10, 10, 10), Vec3::one),
       Bounds(Vec3(128, 64, 64), Vec3(256, 128, 128))},
      {"straddles a split four levels down", Bounds(Vec3(10, 10, 128), Vec3(2, 2, 2)),
       Bounds(Vec3(128, 128, 128), Vec3(256, 256, 256))},
      {"outside the root", Bounds(Vec3(2000, 0, 0), Vec3::one), root},
      {"larger than the root", Bounds(Vec3::zero, Vec3(2000, 1, 1)), root},
  };
  Tree tree;
  // The tree keeps bare pointers, so each box has its own allocation and stays put while the
  // vector grows.
  std::vector<std::unique_ptr<Box>> boxes;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.push_back(std::make_unique<Box>(c.item));
    tree.InsertOrUpdate(boxes.back().get());
    const Node* node = NodeOf(tree, boxes.back().get());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->bounds(), c.node);
  }
}

TEST(DynamicBspTree, AValueWithoutABoxFollowsTheFirstHalvesToALeaf) {
  DynamicBspTree<int> tree;
  tree.InsertOrUpdate(5);
  const auto* leaf = NodeOf(tree, 5);
  ASSERT_NE(leaf, nullptr);
  // An int passes the box check of each first half, so it ends in the leaf at the positive corner:
  // x from 256 to 512, y and z from 384 to 512.
  EXPECT_EQ(leaf->bounds(), Bounds(Vec3(384, 448, 448), Vec3(256, 128, 128)));

  std::vector<int> found;
  // The frustum starts at 500 and the leaf ends at 512, so they overlap. The int has no box to
  // test, and meeting its leaf is enough for it to be found.
  tree.Search(BoxFrustum(Vec3(500, 500, 500), Vec3(600, 600, 600)), found);
  EXPECT_EQ(found, std::vector<int>{5}) << "the frustum meets the leaf's corner";
  tree.Search(BoxFrustum(Vec3(-100, -100, -100), Vec3(100, 100, 100)), found);
  EXPECT_TRUE(found.empty());
}

TEST(DynamicBspTree, MovedItemsArePlacedAgainOnlyWhenTheyLeaveTheirNode) {
  Tree tree;
  Box straddling(Bounds(Vec3(10, 10, 0), Vec3(2, 2, 2)));
  Box inLeaf(Bounds(Vec3(10, 10, 10), Vec3::one));
  Box resting(Bounds(Vec3(-10, -10, -10), Vec3::one));
  tree.InsertOrUpdateRange(std::vector<Box*>{&straddling, &inLeaf, &resting});
  // Node pointers can be compared across the updates below because moving items leaves the
  // partition itself alone.
  const Node* root = RootOf(tree);
  const Node* restingNode = NodeOf(tree, &resting);

  // Now it fits a leaf, but the root still holds it.
  straddling.box.center = Vec3(10, 10, 10);
  tree.InsertOrUpdate(&straddling);
  EXPECT_EQ(NodeOf(tree, &straddling), root);

  // Out of its leaf into another: placed again from the root, here by UpdateItems.
  inLeaf.box.center = Vec3(300, 10, 10);
  tree.UpdateItems();
  // At x = 300 the item has passed the leaf border at 256 and belongs to the neighbour from 256 to
  // 512, centred at 384.
  EXPECT_EQ(NodeOf(tree, &inLeaf)->bounds(), Bounds(Vec3(384, 64, 64), Vec3(256, 128, 128)));
  EXPECT_EQ(NodeOf(tree, &resting), restingNode);
  // UpdateItems visits this item too, but keeps it in the root by the same rule: its present node
  // still holds it.
  EXPECT_EQ(NodeOf(tree, &straddling), root);
}

TEST(DynamicBspTree, GetAllListsNodesInPreOrderAndItemsInInsertionOrder) {
  Tree tree;
  Box late(Bounds(Vec3(-10, -10, -10), Vec3::one));  // in the negative halves, late in pre-order
  Box rootFirst(Bounds(Vec3(0, 0, 0), Vec3(2, 2, 2)));
  Box early(Bounds(Vec3(500, 500, 500), Vec3::one));  // in the first leaf of the pre-order
  // Lies outside the partition, so it is kept in the root and listed right after rootFirst.
  Box rootSecond(Bounds(Vec3(2000, 0, 0), Vec3::one));
  tree.InsertOrUpdateRange(std::vector<Box*>{&late, &rootFirst, &early, &rootSecond});
  // Starts with a stale entry, which GetAll has to clear away.
  std::vector<Box*> all{nullptr};
  tree.GetAll(all);
  EXPECT_EQ(all, (std::vector<Box*>{&rootFirst, &rootSecond, &early, &late}));
}

TEST(DynamicBspTree, WithoutAFrustumCheckASearchReturnsEveryItemOfTheVisibleNodes) {
  Tree tree;
  Box seen(Bounds(Vec3(10, 10, 10), Vec3::one));
  // Shares the leaf from 0 to 256 on x and 0 to 128 on y and z with `seen`, but lies beyond the
  // frustum, which ends at 20. Only the test per item can tell the two apart.
  Box unseenInSameLeaf(Bounds(Vec3(200, 100, 100), Vec3::one));
  Box elsewhere(Bounds(Vec3(-10, -10, -10), Vec3::one));
  tree.InsertOrUpdateRange(std::vector<Box*>{&seen, &unseenInSameLeaf, &elsewhere});
  const FrustumWorldPlanes frustum = BoxFrustum(Vec3(5, 5, 5), Vec3(20, 20, 20));

  std::vector<Box*> found;
  tree.Search(frustum, found);
  EXPECT_EQ(found, std::vector<Box*>{&seen});
  tree.frustumCheck = nullptr;
  tree.Search(frustum, found);
  EXPECT_EQ(found, (std::vector<Box*>{&seen, &unseenInSameLeaf}));

  std::vector<const Node*> nodes;
  tree.SearchNodes(frustum, nodes);
  // The root and one node on each of the eight levels. The frustum begins at 5 and ends at 20, so
  // it reaches none of the planes where the nodes on this path are split.
  EXPECT_EQ(nodes.size(), 9u) << "the path from the root to one leaf";
}

TEST(DynamicBspTree, AnInvisibleRootHidesEvenItemsOutsideItsBox) {
  Tree tree(DynamicBspTreeConfig(Bounds(Vec3::zero, Vec3(10, 10, 10)), 2));
  Box outside(Bounds(Vec3(100, 0, 0), Vec3::one));
  tree.InsertOrUpdate(&outside);
  std::vector<Box*> found;
  // The item is in view, but it is held by the root, whose box ends at 5 while the frustum begins
  // at 90. The search stops there without testing the item, so a partition has to cover the space
  // in which items should be found.
  tree.Search(BoxFrustum(Vec3(90, -5, -5), Vec3(110, 5, 5)), found);
  EXPECT_TRUE(found.empty());
}

TEST(DynamicBspTree, SetConfigPlacesEveryItemInTheNewPartition) {
  Tree tree;
  Box a(Bounds(Vec3(10, 10, 10), Vec3::one));
  Box b(Bounds(Vec3(2000, 10, 10), Vec3::one));
  tree.InsertOrUpdateRange(std::vector<Box*>{&a, &b});
  const FrustumWorldPlanes everywhere =
      BoxFrustum(Vec3(-5000, -5000, -5000), Vec3(5000, 5000, 5000));

  tree.SetConfig(Tree::defaultConfig);
  std::vector<Box*> found;
  tree.Search(everywhere, found);
  // `a` was inserted first but sits in a leaf, while `b` lies outside the partition and is held by
  // the root, which is listed first.
  EXPECT_EQ(found, (std::vector<Box*>{&b, &a}));

  tree.SetConfig(DynamicBspTreeConfig(Bounds(Vec3(2000, 0, 0), Vec3(64, 64, 64)), 1));
  // The new box is halved once across z into 0 to 32 and -32 to 0. `b` spans 9.5 to 10.5 on z and
  // goes to the first half; `a` is now far outside and falls back to the root.
  EXPECT_EQ(NodeOf(tree, &b)->bounds(), Bounds(Vec3(2000, 0, 16), Vec3(64, 64, 32)));
  EXPECT_EQ(NodeOf(tree, &a)->bounds(), Bounds(Vec3(2000, 0, 0), Vec3(64, 64, 64)));

  // The depth is checked before anything is built or released, which is why a refused
  // configuration leaves the old partition and its items in place.
  EXPECT_THROW(tree.SetConfig(DynamicBspTreeConfig(Bounds(), -1)), std::invalid_argument);
  EXPECT_THROW(tree.SetConfig(DynamicBspTreeConfig(Bounds(), Tree::kMaxDepth + 1)),
               std::invalid_argument);
  std::vector<const Node*> nodes;
  tree.GetAllNodes(nodes);
  EXPECT_EQ(nodes.size(), 3u) << "the refused configuration changed nothing";
  EXPECT_EQ(NodeOf(tree, &b)->bounds(), Bounds(Vec3(2000, 0, 16), Vec3(64, 64, 32)));
}

TEST(DynamicBspTree, RemoveAndClearTakeItemsOut) {
  Tree tree;
  Box a(Bounds(Vec3(10, 10, 10), Vec3::one));
  Box b(Bounds(Vec3(0, 0, 0), Vec3::one));
  Box stranger(Bounds(Vec3(0, 0, 0), Vec3::one));
  tree.InsertOrUpdateRange(std::vector<Box*>{&a, &b});

  // `stranger` has the same box as `b` but another address. Items here are told apart by pointer,
  // so equal boxes do not make it known to the tree.
  EXPECT_THROW(tree.Remove(&stranger), std::out_of_range);
  tree.Remove(&a);
  EXPECT_FALSE(tree.Contains(&a));
  EXPECT_THROW(tree.Remove(&a), std::out_of_range);
  std::vector<Box*> all;
  tree.GetAll(all);
  EXPECT_EQ(all, std::vector<Box*>{&b});

  tree.Clear();
  EXPECT_FALSE(tree.Contains(&b));
  tree.GetAll(all);
  EXPECT_TRUE(all.empty());
  std::vector<const Node*> nodes;
  tree.GetAllNodes(nodes);
  EXPECT_EQ(nodes.size(), 511u) << "the partition stays";

  // An item that was removed before can come back, and is placed from the root like a new one.
  tree.InsertOrUpdate(&a);
  EXPECT_EQ(NodeOf(tree, &a)->bounds(), Bounds(Vec3(128, 64, 64), Vec3(256, 128, 128)));
}

// A check that searches the same tree again.
class ReenteringCheck final : public IFrustumCheck<Box*> {
 public:
  explicit ReenteringCheck(Tree& tree) : _tree(tree) {}
  bool IsVisible(const FrustumWorldPlanes& frustum, Box* const&) const override {
    std::vector<Box*> inner;
    // Throws while the outer search is under way, so the return below is not reached then. The
    // exception passes through the outer search to its caller.
    _tree.Search(frustum, inner);
    return true;
  }

 private:
  Tree& _tree;
};

TEST(DynamicBspTree, MisuseFailsClearlyAndLeavesTheTreeUsable) {
  Tree tree;
  Box a(Bounds(Vec3(10, 10, 10), Vec3::one));
  // A check runs only for items in visible nodes, so without this item the search below would not
  // reach the check and nothing would be thrown.
  tree.InsertOrUpdate(&a);
  const FrustumWorldPlanes everywhere = BoxFrustum(Vec3(-600, -600, -600), Vec3(600, 600, 600));
  std::vector<Box*> found;

  tree.frustumCheck = std::make_unique<ReenteringCheck>(tree);
  EXPECT_THROW(tree.Search(everywhere, found), std::logic_error);
  tree.frustumCheck = std::make_unique<FrustumCheckAabb<Box*>>();
  // Works again because the scope object of the failed search cleared its mark while the exception
  // unwound.
  tree.Search(everywhere, found);
  EXPECT_EQ(found, std::vector<Box*>{&a});

  Box b(Bounds(Vec3(10, 10, 10), Vec3::one));
  tree.aabbCheck = nullptr;
  // The missing check is noticed before the item is stored, so a failed insertion leaves no trace
  // of it.
  EXPECT_THROW(tree.InsertOrUpdate(&b), std::logic_error);
  EXPECT_FALSE(tree.Contains(&b));
}

// Gives each test a camera in a fresh engine. The base set-up runs first and the base tear-down
// last, so the screen and camera are used while the engine is up.
class DynamicBspTreeCameraTest : public engine::testing::TestEngine {
 protected:
  void SetUp() override {
    TestEngine::SetUp();
    engine::Screen::SetResolution(160, 90);
    camera = &engine::SceneObject::Create("camera").AddComponent<engine::Camera>();
    camera->SetFarClipPlane(300);
  }
  void TearDown() override {
    engine::Screen::ResetForTests();
    TestEngine::TearDown();
  }

  engine::Camera* camera = nullptr;
};

TEST_F(DynamicBspTreeCameraTest, SearchFindsExactlyTheBoxesThatMeetTheCamerasFrustum) {
  std::mt19937 random(17);
  // Reaches past the partition, which ends at 512, so some boxes end up in the root although they
  // lie outside it.
  std::uniform_real_distribution<float> coordinate(-700, 700);
  std::uniform_real_distribution<float> extent(0.5f, 40);
  std::vector<std::unique_ptr<Box>> boxes;
  Tree tree;
  for (int i = 0; i < 3000; ++i) {
    boxes.push_back(std::make_unique<Box>(
        Bounds(Vec3(coordinate(random), coordinate(random), coordinate(random)),
               Vec3(extent(random), extent(random), extent(random)))));
    tree.InsertOrUpdate(boxes.back().get());
  }

  struct Pose {
    Vec3 position;
    Vec3 euler;
    bool orthographic;
  };
  // Two perspective views and a rolled orthographic one, all placed inside the partition, so the
  // root meets the frustum and the items it holds are tested.
  const Pose poses[] = {
      {{0, 0, -100}, {0, 0, 0}, false},
      {{50, 20, 30}, {20, 135, 0}, false},
      {{-300, 0, 0}, {0, 90, 10}, true},
  };
  for (const Pose& pose : poses) {
    SCOPED_TRACE(pose.euler.y);
    camera->transform().SetPosition(pose.position);
    camera->transform().SetRotation(engine::Quat::Euler(pose.euler));
    camera->SetOrthographic(pose.orthographic);
    camera->SetOrthographicSize(120);
    FrustumWorldPlanes frustum;
    FrustumPlanesExtension::FromCamera(frustum, *camera);

    std::vector<Box*> all;
    tree.GetAll(all);
    // The plain scan tests each box without the tree's pruning. It keeps the order of GetAll,
    // which Search shares, so the two lists can be compared directly.
    std::vector<Box*> expected;
    std::copy_if(all.begin(), all.end(), std::back_inserter(expected),
                 [&](const Box* box) { return frustum.IsVisible(box->box); });
    std::vector<Box*> found;
    tree.Search(frustum, found);
    EXPECT_EQ(found, expected);
    // Guards against an empty comparison: each view must find a fair number of boxes and still
    // leave out more than half.
    EXPECT_GT(found.size(), 20u);
    EXPECT_LT(found.size(), all.size() / 2);
  }
}

}  // namespace
}  // namespace Zarn::Splines::Core::Frustum::Bsp
