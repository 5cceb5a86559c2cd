#include "dynamic_tree2d.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine::detail {

int DynamicTree2::Allocate() {
  if (free_ == kNull) {
    nodes_.emplace_back();
    return static_cast<int>(nodes_.size() - 1);
  }
  const int node = free_;
  free_ = At(node).parent;
  At(node) = Node{};
  return node;
}

void DynamicTree2::Free(int node) {
  At(node) = Node{};
  At(node).parent = free_;
  free_ = node;
}

int DynamicTree2::Create(const Aabb2& bounds, std::uint32_t item) {
  const int leaf = Allocate();
  Node& n = At(leaf);
  n.box = bounds.Grown(kMargin);
  n.item = item;
  n.height = 0;
  InsertLeaf(leaf);
  ++leafCount_;
  return leaf;
}

void DynamicTree2::Destroy(int proxy) {
  RemoveLeaf(proxy);
  Free(proxy);
  --leafCount_;
}

bool DynamicTree2::Move(int proxy, const Aabb2& bounds) {
  if (At(proxy).box.Contains(bounds)) {
    // A leaf that shrank a lot is refitted too, so queries do not keep meeting empty space.
    const Aabb2 grown = bounds.Grown(kMargin);
    if (At(proxy).box.Perimeter() <= grown.Perimeter() + 8.0f * kMargin) return false;
  }
  RemoveLeaf(proxy);
  At(proxy).box = bounds.Grown(kMargin);
  InsertLeaf(proxy);
  return true;
}

void DynamicTree2::InsertLeaf(int leaf) {
  if (root_ == kNull) {
    root_ = leaf;
    At(leaf).parent = kNull;
    return;
  }
  // Walk down to the sibling that costs least, by the growth of the boxes' perimeters.
  const Aabb2 leafBox = At(leaf).box;
  int index = root_;
  while (!At(index).leaf()) {
    const Node& n = At(index);
    const float area = n.box.Perimeter();
    const float combined = Aabb2::Union(n.box, leafBox).Perimeter();
    const float cost = 2.0f * combined;
    const float inherited = 2.0f * (combined - area);
    auto descend = [&](int child) {
      const Aabb2 merged = Aabb2::Union(leafBox, At(child).box);
      const float grown =
          At(child).leaf() ? merged.Perimeter() : merged.Perimeter() - At(child).box.Perimeter();
      return grown + inherited;
    };
    const float costLeft = descend(n.left);
    const float costRight = descend(n.right);
    if (cost < costLeft && cost < costRight) break;
    index = costLeft < costRight ? n.left : n.right;
  }
  const int sibling = index;
  const int oldParent = At(sibling).parent;
  const int parent = Allocate();
  Node& p = At(parent);
  p.parent = oldParent;
  p.box = Aabb2::Union(leafBox, At(sibling).box);
  p.height = At(sibling).height + 1;
  p.left = sibling;
  p.right = leaf;
  At(sibling).parent = parent;
  At(leaf).parent = parent;
  if (oldParent == kNull) {
    root_ = parent;
  } else if (At(oldParent).left == sibling) {
    At(oldParent).left = parent;
  } else {
    At(oldParent).right = parent;
  }
  Refit(parent);
}

void DynamicTree2::RemoveLeaf(int leaf) {
  if (leaf == root_) {
    root_ = kNull;
    return;
  }
  const int parent = At(leaf).parent;
  const int grandParent = At(parent).parent;
  const int sibling = At(parent).left == leaf ? At(parent).right : At(parent).left;
  if (grandParent == kNull) {
    root_ = sibling;
    At(sibling).parent = kNull;
    Free(parent);
    return;
  }
  if (At(grandParent).left == parent) {
    At(grandParent).left = sibling;
  } else {
    At(grandParent).right = sibling;
  }
  At(sibling).parent = grandParent;
  Free(parent);
  Refit(grandParent);
}

void DynamicTree2::Refit(int node) {
  for (int index = node; index != kNull; index = At(index).parent) {
    index = Balance(index);
    Node& n = At(index);
    n.height = 1 + std::max(At(n.left).height, At(n.right).height);
    n.box = Aabb2::Union(At(n.left).box, At(n.right).box);
  }
}

int DynamicTree2::Balance(int a) {
  Node& nodeA = At(a);
  if (nodeA.leaf() || nodeA.height < 2) return a;
  const int b = nodeA.left;
  const int c = nodeA.right;
  const int balance = At(c).height - At(b).height;
  if (balance >= -1 && balance <= 1) return a;

  // The taller child rises to a's place; a keeps the shorter grandchild of that side.
  const int up = balance > 1 ? c : b;
  const int stay = balance > 1 ? b : c;
  Node& upNode = At(up);
  const int f = upNode.left;
  const int g = upNode.right;
  upNode.left = a;
  upNode.parent = nodeA.parent;
  nodeA.parent = up;
  if (upNode.parent == kNull) {
    root_ = up;
  } else if (At(upNode.parent).left == a) {
    At(upNode.parent).left = up;
  } else {
    At(upNode.parent).right = up;
  }
  const bool fTaller = At(f).height > At(g).height;
  const int keep = fTaller ? f : g;   // stays under `up`
  const int moved = fTaller ? g : f;  // goes under `a`
  upNode.right = keep;
  nodeA.left = stay;
  nodeA.right = moved;
  At(moved).parent = a;
  nodeA.box = Aabb2::Union(At(stay).box, At(moved).box);
  nodeA.height = 1 + std::max(At(stay).height, At(moved).height);
  upNode.box = Aabb2::Union(nodeA.box, At(keep).box);
  upNode.height = 1 + std::max(nodeA.height, At(keep).height);
  return up;
}

int DynamicTree2::ValidateSubtree(int node, int parent, bool& ok) const {
  const Node& n = At(node);
  if (n.parent != parent) ok = false;
  if (n.leaf()) {
    if (n.right != kNull || n.height != 0) ok = false;
    return 0;
  }
  const int left = ValidateSubtree(n.left, node, ok);
  const int right = ValidateSubtree(n.right, node, ok);
  if (n.height != 1 + std::max(left, right) || std::abs(left - right) > 1) ok = false;
  if (!n.box.Contains(At(n.left).box) || !n.box.Contains(At(n.right).box)) ok = false;
  return n.height;
}

bool DynamicTree2::Valid() const {
  if (root_ == kNull) return leafCount_ == 0;
  bool ok = true;
  ValidateSubtree(root_, kNull, ok);
  return ok;
}

}  // namespace engine::detail
