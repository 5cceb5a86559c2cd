#pragma once

// The broad phase of the 2D world: a bounding-volume tree over the colliders' boxes, built by
// inserting each leaf where it adds the least box perimeter and rotating nodes when that
// shrinks the boxes.
// Each leaf holds a box grown by a margin around its collider's bounds, so a collider that moves
// a little keeps its leaf; one that leaves its grown box is taken out and put back. Queries visit
// only the branches whose boxes meet the query, so their cost follows the tree's height and the
// number of hits, not the number of colliders.

#include <array>
#include <cstdint>
#include <vector>

#include "shape2d.h"

namespace engine::detail {

class DynamicTree2 {
 public:
  static constexpr int kNull = -1;
  // How far a leaf's box reaches past its collider's bounds, in world units.
  static constexpr float kMargin = 0.1f;
  static constexpr float kPrediction = 4.0f;

  // A leaf for `bounds` carrying `item`; returns its proxy. Its grown box is box(proxy).
  int Create(const Aabb2& bounds, std::uint32_t item);
  void Destroy(int proxy);
  // Re-inserts the leaf when `bounds` left its grown box; true when it did. The new box also
  // reaches `kPrediction` times `displacement` ahead (no further than its own size), so a
  // collider moving steadily keeps its leaf for several steps.
  bool Move(int proxy, const Aabb2& bounds, Vec2 displacement = {});

  std::uint32_t item(int proxy) const { return _nodes[Index(proxy)].item; }
  const Aabb2& box(int proxy) const { return _nodes[Index(proxy)].box; }
  bool empty() const { return _root == kNull; }
  const Aabb2& rootBox() const { return _nodes[Index(_root)].box; }
  int height() const { return _root == kNull ? 0 : _nodes[Index(_root)].height; }
  std::size_t leafCount() const { return _leafCount; }
  // Checks every link, box and height (tests).
  bool Valid() const;

  // fn(item) for every leaf whose box meets `query`.
  template <class Fn>
  void Query(const Aabb2& query, Fn&& fn) const;
  // fn(item) for every leaf whose box meets the segment from `from` to `to`.
  template <class Fn>
  void QuerySegment(Vec2 from, Vec2 to, Fn&& fn) const;

 private:
  struct Node {
    Aabb2 box;
    int parent = kNull;  // the next free node while free
    int left = kNull;
    int right = kNull;
    int height = -1;  // 0 for a leaf, -1 while free
    std::uint32_t item = 0;
    bool leaf() const { return left == kNull; }
  };

  // A depth-first stack that lives on the call's own stack while the tree is of sane height.
  class Stack {
   public:
    void Push(int node) {
      if (_size < _inline.size()) {
        _inline[_size++] = node;
      } else {
        _overflow.push_back(node);
      }
    }
    bool Pop(int& node) {
      if (!_overflow.empty()) {
        node = _overflow.back();
        _overflow.pop_back();
        return true;
      }
      if (_size == 0) return false;
      node = _inline[--_size];
      return true;
    }

   private:
    std::array<int, 128> _inline;  // filled before it is read
    std::size_t _size = 0;
    std::vector<int> _overflow;
  };

  static std::size_t Index(int node) { return static_cast<std::size_t>(node); }
  Node& At(int node) { return _nodes[Index(node)]; }
  const Node& At(int node) const { return _nodes[Index(node)]; }
  int Allocate();
  void Free(int node);
  // The node under whose new parent a leaf of `box` adds the least perimeter to the tree.
  int FindBestSibling(const Aabb2& box) const;
  void InsertLeaf(int leaf);
  void RemoveLeaf(int leaf);
  // Swaps a child and a grandchild of `a` when that makes the tree's boxes smaller.
  void Rotate(int a);
  int ValidateSubtree(int node, int parent, bool& ok) const;

  std::vector<Node> _nodes;
  int _root = kNull;
  int _free = kNull;
  std::size_t _leafCount = 0;
};

template <class Fn>
void DynamicTree2::Query(const Aabb2& query, Fn&& fn) const {
  if (_root == kNull) return;
  Stack stack;
  stack.Push(_root);
  int node = kNull;
  while (stack.Pop(node)) {
    const Node& n = At(node);
    if (!n.box.Overlaps(query)) continue;
    if (n.leaf()) {
      fn(n.item);
    } else {
      stack.Push(n.left);
      stack.Push(n.right);
    }
  }
}

template <class Fn>
void DynamicTree2::QuerySegment(Vec2 from, Vec2 to, Fn&& fn) const {
  if (_root == kNull) return;
  const Vec2 delta = to - from;
  Aabb2 sweep = Aabb2::Around(from);
  sweep.Encapsulate(to);
  // Slab test of the segment against a box.
  auto meets = [&](const Aabb2& box) {
    if (!box.Overlaps(sweep)) return false;
    float enter = 0.0f;
    float leave = 1.0f;
    for (int axis = 0; axis < 2; ++axis) {
      const float start = axis == 0 ? from.x : from.y;
      const float step = axis == 0 ? delta.x : delta.y;
      const float lo = axis == 0 ? box.min.x : box.min.y;
      const float hi = axis == 0 ? box.max.x : box.max.y;
      if (step == 0.0f) {
        if (start < lo || start > hi) return false;
        continue;
      }
      float t0 = (lo - start) / step;
      float t1 = (hi - start) / step;
      if (t0 > t1) std::swap(t0, t1);
      enter = t0 > enter ? t0 : enter;
      leave = t1 < leave ? t1 : leave;
      if (enter > leave) return false;
    }
    return true;
  };
  Stack stack;
  stack.Push(_root);
  int node = kNull;
  while (stack.Pop(node)) {
    const Node& n = At(node);
    if (!meets(n.box)) continue;
    if (n.leaf()) {
      fn(n.item);
    } else {
      stack.Push(n.left);
      stack.Push(n.right);
    }
  }
}

}  // namespace engine::detail
