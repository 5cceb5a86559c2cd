#include "dynamic_tree2d.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine::detail {

int DynamicTree2::Allocate() {
  if (_free == kNull) {
    _nodes.emplace_back();
    return static_cast<int>(_nodes.size() - 1);
  }
  const int node = _free;
  _free = At(node).parent;
  At(node) = Node{};
  return node;
}

void DynamicTree2::Free(int node) {
  At(node) = Node{};
  At(node).parent = _free;
  _free = node;
}

int DynamicTree2::Create(const Aabb2& bounds, std::uint32_t item) {
  const int leaf = Allocate();
  Node& n = At(leaf);
  n.box = bounds.Grown(kMargin);
  n.item = item;
  n.height = 0;
  InsertLeaf(leaf);
  ++_leafCount;
  return leaf;
}

void DynamicTree2::Destroy(int proxy) {
  RemoveLeaf(proxy);
  Free(proxy);
  --_leafCount;
}

bool DynamicTree2::Move(int proxy, const Aabb2& bounds, Vec2 displacement) {
  Aabb2 grown = bounds.Grown(kMargin);
  // A jump (an object put somewhere else) must not stretch the box across the world: the
  // reach ahead is at most the box's own size.
  const float limitX = std::max(bounds.max.x - bounds.min.x, 4.0f * kMargin);
  const float limitY = std::max(bounds.max.y - bounds.min.y, 4.0f * kMargin);
  const Vec2 ahead(std::clamp(displacement.x * kPrediction, -limitX, limitX),
                   std::clamp(displacement.y * kPrediction, -limitY, limitY));
  if (std::isfinite(ahead.x) && std::isfinite(ahead.y)) {
    (ahead.x < 0.0f ? grown.min.x : grown.max.x) += ahead.x;
    (ahead.y < 0.0f ? grown.min.y : grown.max.y) += ahead.y;
  }
  if (At(proxy).box.Contains(bounds)) {
    // A leaf far larger than it needs to be is refitted, so queries do not keep meeting empty
    // space; one of about the right size is kept.
    if (At(proxy).box.Perimeter() <= grown.Perimeter() + 8.0f * kMargin) return false;
  }
  RemoveLeaf(proxy);
  At(proxy).box = grown;
  InsertLeaf(proxy);
  return true;
}

int DynamicTree2::FindBestSibling(const Aabb2& box) const {
  // Branch and bound on the total perimeter the insertion adds: a new parent over a node costs
  // the union's perimeter, and every ancestor grows by its union with the box.
  const Vec2 center = box.center();
  const float boxArea = box.Perimeter();
  int index = _root;
  float areaBase = At(index).box.Perimeter();
  float directCost = Aabb2::Union(At(index).box, box).Perimeter();
  float inheritedCost = 0.0f;
  int best = index;
  float bestCost = directCost;
  while (!At(index).leaf()) {
    const int left = At(index).left;
    const int right = At(index).right;
    const float cost = directCost + inheritedCost;
    if (cost < bestCost) {
      best = index;
      bestCost = cost;
    }
    inheritedCost += directCost - areaBase;
    // The least a child's subtree can cost; a leaf child is a candidate by itself.
    auto lowerBound = [&](int child, float& direct, float& area) {
      const Aabb2& childBox = At(child).box;
      direct = Aabb2::Union(childBox, box).Perimeter();
      area = childBox.Perimeter();
      if (At(child).leaf()) {
        if (direct + inheritedCost < bestCost) {
          best = child;
          bestCost = direct + inheritedCost;
        }
        return INFINITY;
      }
      return inheritedCost + direct + std::min(boxArea - area, 0.0f);
    };
    float directLeft = 0, areaLeft = 0, directRight = 0, areaRight = 0;
    float lowerLeft = lowerBound(left, directLeft, areaLeft);
    float lowerRight = lowerBound(right, directRight, areaRight);
    if (At(left).leaf() && At(right).leaf()) break;
    if (bestCost <= lowerLeft && bestCost <= lowerRight) break;
    if (lowerLeft == lowerRight && !At(left).leaf()) {
      // Both contain the box: the nearer centre decides.
      lowerLeft = (At(left).box.center() - center).sqrMagnitude();
      lowerRight = (At(right).box.center() - center).sqrMagnitude();
    }
    if (lowerLeft < lowerRight && !At(left).leaf()) {
      index = left;
      areaBase = areaLeft;
      directCost = directLeft;
    } else {
      index = right;
      areaBase = areaRight;
      directCost = directRight;
    }
  }
  return best;
}

void DynamicTree2::InsertLeaf(int leaf) {
  if (_root == kNull) {
    _root = leaf;
    At(leaf).parent = kNull;
    return;
  }
  const Aabb2 leafBox = At(leaf).box;
  const int sibling = FindBestSibling(leafBox);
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
    _root = parent;
  } else if (At(oldParent).left == sibling) {
    At(oldParent).left = parent;
  } else {
    At(oldParent).right = parent;
  }
  for (int index = parent; index != kNull; index = At(index).parent) {
    Node& n = At(index);
    n.box = Aabb2::Union(At(n.left).box, At(n.right).box);
    n.height = 1 + std::max(At(n.left).height, At(n.right).height);
    Rotate(index);
  }
}

void DynamicTree2::RemoveLeaf(int leaf) {
  if (leaf == _root) {
    _root = kNull;
    return;
  }
  const int parent = At(leaf).parent;
  const int grandParent = At(parent).parent;
  const int sibling = At(parent).left == leaf ? At(parent).right : At(parent).left;
  Free(parent);
  if (grandParent == kNull) {
    _root = sibling;
    At(sibling).parent = kNull;
    return;
  }
  if (At(grandParent).left == parent) {
    At(grandParent).left = sibling;
  } else {
    At(grandParent).right = sibling;
  }
  At(sibling).parent = grandParent;
  for (int index = grandParent; index != kNull; index = At(index).parent) {
    Node& n = At(index);
    n.box = Aabb2::Union(At(n.left).box, At(n.right).box);
    n.height = 1 + std::max(At(n.left).height, At(n.right).height);
  }
}

void DynamicTree2::Rotate(int a) {
  // Swaps a child of `a` with a grandchild under its other child when that shrinks the
  // perimeter of the inner node; `a` keeps the same leaves, so its own box stays.
  Node& nodeA = At(a);
  if (nodeA.height < 2) return;
  const int b = nodeA.left;
  const int c = nodeA.right;
  enum class Swap { None, BF, BG, CD, CE };
  Swap best = Swap::None;
  float bestCost = 0.0f;
  Aabb2 bg, bf, ce, cd;
  if (!At(c).leaf()) {
    const int f = At(c).left;
    const int g = At(c).right;
    bg = Aabb2::Union(At(b).box, At(g).box);
    bf = Aabb2::Union(At(b).box, At(f).box);
    const float base = At(c).box.Perimeter();
    bestCost = base;
    if (bg.Perimeter() < bestCost) {
      best = Swap::BF;
      bestCost = bg.Perimeter();
    }
    if (bf.Perimeter() < bestCost) {
      best = Swap::BG;
      bestCost = bf.Perimeter();
    }
    bestCost -= base;  // the gain, comparable with the other side's
  }
  if (!At(b).leaf()) {
    const int d = At(b).left;
    const int e = At(b).right;
    ce = Aabb2::Union(At(c).box, At(e).box);
    cd = Aabb2::Union(At(c).box, At(d).box);
    const float base = At(b).box.Perimeter();
    if (ce.Perimeter() - base < bestCost) {
      best = Swap::CD;
      bestCost = ce.Perimeter() - base;
    }
    if (cd.Perimeter() - base < bestCost) {
      best = Swap::CE;
      bestCost = cd.Perimeter() - base;
    }
  }
  auto swapIn = [&](int inner, int outgoing, int incoming, bool incomingIsLeftOfInner,
                    const Aabb2& innerBox, bool outgoingWasLeftOfA) {
    Node& innerNode = At(inner);
    (incomingIsLeftOfInner ? innerNode.left : innerNode.right) = outgoing;
    (outgoingWasLeftOfA ? nodeA.left : nodeA.right) = incoming;
    At(outgoing).parent = inner;
    At(incoming).parent = a;
    innerNode.box = innerBox;
    innerNode.height = 1 + std::max(At(innerNode.left).height, At(innerNode.right).height);
    nodeA.height = 1 + std::max(At(nodeA.left).height, At(nodeA.right).height);
  };
  switch (best) {
    case Swap::None:
      break;
    case Swap::BF:  // b goes under c in f's place; f comes up beside c
      swapIn(c, b, At(c).left, true, bg, true);
      break;
    case Swap::BG:
      swapIn(c, b, At(c).right, false, bf, true);
      break;
    case Swap::CD:
      swapIn(b, c, At(b).left, true, ce, false);
      break;
    case Swap::CE:
      swapIn(b, c, At(b).right, false, cd, false);
      break;
  }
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
  // Rotations keep the tree near balance, not strictly so: only the heights must be right.
  if (n.height != 1 + std::max(left, right)) ok = false;
  if (!n.box.Contains(At(n.left).box) || !n.box.Contains(At(n.right).box)) ok = false;
  return n.height;
}

bool DynamicTree2::Valid() const {
  if (_root == kNull) return _leafCount == 0;
  bool ok = true;
  ValidateSubtree(_root, kNull, ok);
  return ok;
}

}  // namespace engine::detail
